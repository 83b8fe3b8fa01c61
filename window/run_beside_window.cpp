#include "window/run_beside_window.h"

#include "erase_link/serial_ports.h"
#include "language/translate.h"
#include "words/port_words.h"
#include "words/run_progress.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;

// How often the box's bar and countdown move when nothing else happens.
constexpr std::chrono::milliseconds kRefresh{100};

// The run as the window keeps it: its progress box brought up to date, the
// owner's Cancel and a close passed on. Marked in the application for as
// long as it lives, on every path, so that every event loop, nested ones
// included, takes a step of it in turn.
class RunBesideWindow {
public:
    RunBesideWindow(TApplication& application, EraseRun& run, std::unique_ptr<ProgressBox>& box, const std::string& port,
                    const PortChoice& choice, const std::vector<SerialPortInfo>& present)
        : application_(application), run_(run), box_(box), port_(port), choice_(choice), present_(present) {
        application_.SetActiveRun({port_, [this] { run_.EndNow(); }, [this] { return run_.Snapshot().LastPacketBegun(); },
                                   [this] { return run_.Snapshot().SequenceSent(); },
                                   [this] { Tick(); }});
    }
    ~RunBesideWindow() { application_.SetActiveRun({}); }
    RunBesideWindow(const RunBesideWindow&) = delete;
    RunBesideWindow& operator=(const RunBesideWindow&) = delete;

    // Cancel and a close stop what can be stopped; once the last packet has
    // begun, a close ends the run at once instead (see EndNow).
    RunSnapshot Tick() {
        const RunSnapshot state = run_.Snapshot();
        if ((box_ && box_->CancelPressed()) || application_.CloseRequested()) run_.Stop();
        if (box_) box_->Show(WipeProgressView(port_, choice_, present_, state, Clock::now()));
        return state;
    }

private:
    TApplication& application_;
    EraseRun& run_;
    std::unique_ptr<ProgressBox>& box_;  // gone once the notice is up
    const std::string& port_;
    const PortChoice& choice_;
    const std::vector<SerialPortInfo>& present_;
};

}  // namespace

ProgressView WipeProgressView(const std::string& port, const PortChoice& choice,
                              const std::vector<SerialPortInfo>& present, const RunSnapshot& state,
                              Clock::time_point now) {
    ProgressView view;
    view.heading = RunHeading(port);
    if (!choice.device.empty()) view.heading += "\n" + DeviceLine(DescribePort(port, choice, present));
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
    const std::vector<SerialPortInfo> present = FindSerialPorts();
    const PortChoice choice = ChoosePort(port, present);
    std::unique_ptr<ProgressBox> box = application.OpenProgressBox(Translate("Erasing Port 0"));
    RunSnapshot state;
    {
        EraseRun run(port, choice, [&application] { application.Wake(); });
        RunBesideWindow beside(application, run, box, port, choice, present);
        for (state = beside.Tick(); !state.Ended(); state = beside.Tick()) {
            // Once the whole sequence is out a close skips the wait and the
            // notice; the run ends as it is left (EndNow).
            if (application.CloseRequested() && state.SequenceSent()) break;
            if (state.notice) {
                box.reset();
                application.ShowNotice(Translate(state.notice->text.c_str()), Translate(state.notice->caption.c_str()));
                run.NoticeDismissed();
                continue;
            }
            application.ProcessEvents(kRefresh);
        }
    }  // the run has ended and the port is released
    box.reset();
    if (application.CloseRequested()) return;
    if (state.error) std::rethrow_exception(state.error);
    if (state.outcome == WipeOutcome::Stopped) {
        application.MessageBox(WipeCancelledText(port), application.Title, MB_OK | MB_ICONWARNING);
    }
}

}  // namespace tavrel
