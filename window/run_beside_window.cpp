#include "window/run_beside_window.h"

#include "erase_link/serial_ports.h"
#include "erase_link/run_driver.h"
#include "words/port_words.h"
#include "words/run_progress.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;

// The run as the window shows it: its progress box brought up to date, the
// owner's Cancel and a close passed on, and once it has ended, a box for a
// cancel and the error for whoever started it. Followed by the application
// from the run's first step until its end is told.
class RunBesideWindow final : public RunFace, public FollowedRun {
public:
    RunBesideWindow(TApplication& application, std::string port, FailureTeller tellFailure)
        : application_(application),
          tellFailure_(std::move(tellFailure)),
          port_(std::move(port)),
          present_(FindSerialPorts()),
          choice_(ChoosePort(port_, present_)),
          box_(application.OpenProgressBox(ProgressBoxCaption())),
          driver_(port_, choice_, *this) {}
    RunBesideWindow(const RunBesideWindow&) = delete;
    RunBesideWindow& operator=(const RunBesideWindow&) = delete;

    void Wake() override { application_.Wake(); }

    // The notice takes the progress box's place, and the box goes before
    // anything tells how the run ended.
    void PhaseBegan(RunPhase phase, const RunSnapshot& state) override {
        if (phase == RunPhase::Notice || phase == RunPhase::Ended) box_.reset();
        if (phase == RunPhase::Ended) end_ = state;
        application_.RunMovedOn(phase);
    }

    void ShowProgress(const RunSnapshot& state) override {
        if (box_) box_->Show(WipeProgressView(port_, choice_, present_, state, Clock::now()));
    }

    // Cancel and a close stop what can be stopped; once the whole sequence
    // is out a close skips the wait and the notice (EraseRun::EndNow).
    RunRequest Request(const RunSnapshot& state) override {
        if (application_.Ending() && state.SequenceSent()) return RunRequest::EndNow;
        if (application_.Ending() || (box_ && box_->CancelPressed())) return RunRequest::Stop;
        return RunRequest::None;
    }

    const std::string& Port() const override { return port_; }
    RunSnapshot Look() override { return driver_.Step(); }
    void NoticeDismissed() override { driver_.NoticeDismissed(); }
    // Nothing is drawn any more: the program goes away as this returns.
    bool EndAndWait() override { return driver_.EndNow().SequenceSent(); }

    void TellHowItEnded() override {
        if (end_.error) {
            tellFailure_(end_.error);
        } else if (end_.outcome == WipeOutcome::Stopped) {
            application_.MessageBox(WipeCancelledText(port_), application_.Title, {BoxButtons::Ok, BoxSign::Warning});
        }
    }

private:
    TApplication& application_;
    const FailureTeller tellFailure_;
    const std::string port_;
    // Looked up once: the device the box names is the one the run opens.
    const std::vector<SerialPortInfo> present_;
    const PortChoice choice_;
    std::unique_ptr<ProgressBox> box_;  // until the notice or the end
    RunSnapshot end_;
    RunDriver driver_;  // last: its thread wakes the face from its start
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

void StartRunBesideWindow(TApplication& application, const std::string& port, FailureTeller tellFailure) {
    if (application.RunInProgress() || application.Ending()) return;
    application.Follow(std::make_unique<RunBesideWindow>(application, port, std::move(tellFailure)));
}

}  // namespace tavrel
