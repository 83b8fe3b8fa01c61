#include "window/run_beside_window.h"

#include "erase_link/serial_ports.h"
#include "language/translate.h"
#include "words/run_progress.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;

// How often the box's bar and countdown move when nothing else happens.
constexpr std::chrono::milliseconds kRefresh{100};

// Marks the run in the application for as long as it lives, on every path,
// with the way to end it and wait for its port to be released.
class RunMark {
public:
    RunMark(TApplication& application, EraseRun& run) : application_(application) {
        application_.SetActiveRun({[&run] { run.EndNow(); }, [&run] { return run.Snapshot().SequenceSent(); }});
    }
    ~RunMark() { application_.SetActiveRun({}); }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

private:
    TApplication& application_;
};

}  // namespace

ProgressView WipeProgressView(const std::string& port, const std::string& device, const RunSnapshot& state,
                              Clock::time_point now) {
    ProgressView view;
    view.heading = RunHeading(port);
    if (!device.empty() && device != port) view.heading += "\n" + DeviceLine(device);
    view.cancellable = state.Stoppable();
    view.status = OpeningText();
    if (state.progress) {
        const RunProgress progress = RunProgressAt(*state.progress, now - state.progressAt);
        view.fraction = progress.fraction;
        view.status = progress.status;
    }
    if (state.stopped) view.status = StoppingText();
    return view;
}

void WipeUserBankBesideWindow(TApplication& application, const std::string& port) {
    if (application.RunInProgress()) return;
    // Looked up once: the device the box names is the one the run opens.
    const PortChoice choice = ChoosePort(port);
    std::unique_ptr<ProgressBox> box = application.OpenProgressBox(Translate("Erasing Port 0"));
    RunSnapshot state;
    {
        EraseRun run(port, choice, [&application] { application.Wake(); });
        const RunMark mark(application, run);
        for (state = run.Snapshot(); !state.Ended(); state = run.Snapshot()) {
            if (state.notice) {
                box.reset();
                application.MessageBox(Translate(state.notice->text.c_str()), Translate(state.notice->caption.c_str()),
                                       MB_OK);
                run.NoticeDismissed();
                continue;
            }
            if (box && box->CancelPressed()) run.Stop();
            // A close stops what can be stopped; once the whole sequence is
            // out, it only skips the wait and the notice.
            if (application.CloseRequested() && !run.Stop() && state.SequenceSent()) break;
            if (box) box->Show(WipeProgressView(port, choice.device, state, Clock::now()));
            application.ProcessEvents(kRefresh);
        }
    }  // the run has ended and the port is released
    box.reset();
    if (application.CloseRequested()) {
        application.CloseMainWindow();
        return;
    }
    if (state.error) std::rethrow_exception(state.error);
    if (state.outcome == WipeOutcome::Stopped) {
        application.MessageBox(WipeCancelledText(port), application.Title, MB_OK | MB_ICONWARNING);
    }
}

}  // namespace tavrel
