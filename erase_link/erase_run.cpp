#include "erase_link/erase_run.h"

namespace tavrel {

// The run's own line around the real one: it turns down every send once a
// stop is taken, and tells the run where the sends stand, so that the stop
// rule is decided on what has really begun and ended on the line. A send
// that a stop cut short is not done: the owner is never told of it as sent.
class EraseRun::GuardedLine final : public SerialLine {
public:
    GuardedLine(std::unique_ptr<SerialLine> real, EraseRun& run) : real_(std::move(real)), run_(run) {}

    bool Send(const ByteString& bytes) override {
        if (!run_.BeginSend() || !real_->Send(bytes)) return false;
        run_.SendDone();
        return true;
    }
    void Close() override { real_->Close(); }

private:
    std::unique_ptr<SerialLine> real_;
    EraseRun& run_;
};

EraseRun::EraseRun(std::string port, PortChoice choice, std::function<void()> changed)
    : EraseRun(
          std::move(port),
          [choice = std::move(choice)](const std::string& name, const StopSignal& stop) {
              return SerialLine::OpenChosen(name, choice, {}, &stop);
          },
          [](std::chrono::milliseconds pause, StopSignal& stop) { return stop.PauseAtLeast(pause); },
          std::move(changed)) {}

EraseRun::EraseRun(std::string port, LineOpener open, Pause pause, std::function<void()> changed)
    : port_(std::move(port)),
      pause_(std::move(pause)),
      changed_(std::move(changed)),
      worker_([this, open = std::move(open)] { Work(open); }) {}

EraseRun::~EraseRun() { EndNow(); }

RunSnapshot EraseRun::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

bool EraseRun::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_.stopped) return true;
        if (!state_.Stoppable()) return false;
        state_.stopped = true;
        stop_.Request();
    }
    if (changed_) changed_();
    return true;
}

void EraseRun::NoticeDismissed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_.noticeDue = false;
    }
    noticeDismissed_.notify_all();
}

void EraseRun::EndNow() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_.ending = true;
        // Packet B's send is never cut short: its end requests the stop.
        if (state_.phase != RunPhase::LastPacket) stop_.Request();
    }
    noticeDismissed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool EraseRun::BeginSend() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_.Requested()) return false;
        if (++sendsBegun_ == wipe::kSendCount) state_.phase = RunPhase::LastPacket;
    }
    if (changed_) changed_();
    return true;
}

void EraseRun::SendDone() {
    Change([this](RunSnapshot& s) {
        ++s.sendsDone;
        if (!s.SequenceSent()) return;
        s.phase = RunPhase::WaitingForReboot;
        if (s.ending) stop_.Request();
    });
}

// The port stays held until the face says the owner has dismissed it.
void EraseRun::ShowNotice() {
    Change([](RunSnapshot& s) {
        s.phase = RunPhase::Notice;
        s.noticeDue = true;
    });
    std::unique_lock<std::mutex> lock(mutex_);
    noticeDismissed_.wait(lock, [this] { return !state_.noticeDue || state_.ending; });
}

void EraseRun::Work(const LineOpener& open) {
    WipeSeams seams;
    seams.openLine = [&](const std::string& port) -> std::unique_ptr<SerialLine> {
        auto line = std::make_unique<GuardedLine>(open(port, stop_), *this);
        Change([](RunSnapshot& s) {
            s.opened = true;
            s.phase = RunPhase::Sending;
        });
        return line;
    };
    seams.pause = [this](std::chrono::milliseconds pause) { return pause_(pause, stop_); };
    seams.showNotice = [this] { ShowNotice(); };
    seams.progress = [this](const WipeProgress& progress) {
        Change([&](RunSnapshot& s) {
            s.progress = progress;
            s.progressAt = std::chrono::steady_clock::now();
        });
    };
    WipeOutcome outcome = WipeOutcome::Stopped;
    std::exception_ptr error;
    try {
        outcome = WipeUserBank(port_, seams);
    } catch (...) {
        error = std::current_exception();
    }
    Change([&](RunSnapshot& s) {
        s.phase = RunPhase::Ended;
        s.noticeDue = false;
        s.outcome = outcome;
        s.error = error;
    });
}

template <class Edit>
void EraseRun::Change(Edit edit) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        edit(state_);
    }
    if (changed_) changed_();
}

}  // namespace tavrel
