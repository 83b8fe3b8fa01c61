#include "window/run_beside_window.h"

#include "erase_link/serial_ports.h"
#include "erase_link/run_driver.h"
#include "words/port_words.h"
#include "words/run_progress.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;

// The run as the window shows it: its progress box brought up to date, the
// owner's Cancel and a close passed on, the notice shown by the window's
// thread. Followed by the application from the run's first step until its
// port is released, on every path.
class RunBesideWindow final : public RunFace, public FollowedRun {
public:
    RunBesideWindow(TApplication& application, const std::string& port, const PortChoice& choice,
                    const std::vector<SerialPortInfo>& present)
        : application_(application),
          port_(port),
          choice_(choice),
          present_(present),
          box_(application.OpenProgressBox(ProgressBoxCaption())) {}
    // The port is released by now: the run's driver goes first.
    ~RunBesideWindow() override {
        if (driver_ != nullptr) application_.RunEnded();
    }
    RunBesideWindow(const RunBesideWindow&) = delete;
    RunBesideWindow& operator=(const RunBesideWindow&) = delete;

    void Follow(RunDriver& driver) {
        driver_ = &driver;
        application_.RunBegan(*this);
    }

    void Wake() override { application_.Wake(); }

    void PhaseBegan(RunPhase phase, const RunSnapshot& state) override {
        sequenceSent_ = state.SequenceSent();
        if (phase != RunPhase::Ended) {
            application_.RunMovedOn(phase);
        } else if (driver_ != nullptr) {
            driver_ = nullptr;
            application_.RunEnded();
        }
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

    void Wait(std::chrono::milliseconds atMost) override { application_.ProcessEvents(atMost); }

    // The notice takes the progress box's place.
    void ShowNotice() override {
        box_.reset();
        application_.ShowNotice();
    }

    const std::string& Port() const override { return port_; }
    bool SequenceSent() const override { return sequenceSent_; }
    void Step() override {
        if (driver_ != nullptr) driver_->Step();
    }
    // Nothing is drawn any more: the program goes away as this returns.
    bool EndAndWait() override { return driver_ != nullptr && driver_->EndNow().SequenceSent(); }

private:
    TApplication& application_;
    const std::string& port_;
    const PortChoice& choice_;
    const std::vector<SerialPortInfo>& present_;
    std::unique_ptr<ProgressBox> box_;  // gone once the notice is up
    RunDriver* driver_ = nullptr;       // while the application follows the run
    bool sequenceSent_ = false;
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
    RunSnapshot end;
    {
        RunBesideWindow beside(application, port, choice, present);
        RunDriver driver(port, choice, beside);
        beside.Follow(driver);
        end = driver.Drive();
    }  // the run has ended, its port is released and its box closed
    if (application.Ending()) return;
    if (end.error) std::rethrow_exception(end.error);
    if (end.outcome == WipeOutcome::Stopped) {
        application.MessageBox(WipeCancelledText(port), application.Title, {BoxButtons::Ok, BoxSign::Warning});
    }
}

}  // namespace tavrel
