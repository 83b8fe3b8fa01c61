#pragma once
// The erase sequence on a thread of its own, for every face: the window and
// the terminal start one, show what its snapshot says, and hand it the
// owner's requests to stop. The stop rule lives here and nowhere else.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "erase_link/serial_line.h"
#include "erase_link/stop_signal.h"
#include "erase_link/wipe_user_bank.h"

namespace tavrel {

enum class RunPhase {
    Opening,           // the port is being opened and configured
    Sending,           // the status text and packet A, with their pauses: a stop is still taken
    LastPacket,        // packet B is going out: nothing is left to stop
    WaitingForReboot,  // the whole sequence is out; the wait before the notice
    Notice,            // the notice waits to be shown and dismissed; the port is still held
    Ended,             // the port is released
};

// Everything a face needs to show a run, as it stood at one moment.
struct RunSnapshot {
    RunPhase phase = RunPhase::Opening;
    bool opened = false;        // the port opened and took its settings
    std::size_t sendsDone = 0;  // sends that went out whole, of wipe::kSendCount
    std::optional<WipeProgress> progress;
    std::chrono::steady_clock::time_point progressAt;
    bool noticeDue = false;           // in the phase Notice, until the face has shown it
    bool stopped = false;             // a stop was taken
    bool ending = false;              // EndNow was asked: the run ends as soon as it may
    WipeOutcome outcome = WipeOutcome::Stopped;  // once ended without an error
    std::exception_ptr error;                    // once ended with one

    bool Ended() const { return phase == RunPhase::Ended; }
    // Whether a stop would still be taken: before packet B begins.
    bool Stoppable() const { return !stopped && (phase == RunPhase::Opening || phase == RunPhase::Sending); }
    // Whether packet B has gone out whole: the calculator has every byte.
    bool SequenceSent() const { return sendsDone == wipe::kSendCount; }
    // Whether packet B has begun to go out (or is out): nothing is left to
    // stop, and in a few milliseconds the calculator has every byte.
    bool LastPacketBegun() const { return phase == RunPhase::LastPacket || SequenceSent(); }
};

class EraseRun {
public:
    // How a run opens its line (a test's recording line, say); by default the
    // serial line of the port's device as chosen.
    using LineOpener = std::function<std::unique_ptr<SerialLine>(const std::string& port, const StopSignal& stop)>;
    // Waits at least the given time unless `stop` is requested; false then.
    using Pause = std::function<bool(std::chrono::milliseconds, StopSignal& stop)>;

    // Starts the run on the device `choice` names: the one the face showed
    // the owner, looked up once. `changed` is called from the run's thread
    // after every change, to wake the face.
    EraseRun(std::string port, PortChoice choice, std::function<void()> changed);
    EraseRun(std::string port, LineOpener open, Pause pause, std::function<void()> changed);
    // Ends the run as EndNow does, on every path.
    ~EraseRun();
    EraseRun(const EraseRun&) = delete;
    EraseRun& operator=(const EraseRun&) = delete;

    RunSnapshot Snapshot() const;

    // The one stop rule, for Cancel, a close and Ctrl-C alike: before packet
    // B begins, the run stops at once, sends nothing more, releases the port
    // and ends Stopped (true). Once packet B has begun there is nothing left
    // to stop: the request is refused (false) and the run goes on to its
    // notice.
    bool Stop();

    // The face has shown the notice and the owner dismissed it: the run
    // releases the port and ends.
    void NoticeDismissed();

    // For an end that cannot wait (the program going away): stops the run as
    // Stop does before packet B; from packet B on lets that send finish, then
    // skips the wait and the notice. Returns once the port is released.
    void EndNow();

private:
    class GuardedLine;

    void Work(const LineOpener& open);
    bool BeginSend();
    void SendDone();
    void ShowNotice();
    template <class Edit>
    void Change(Edit edit);

    const std::string port_;
    const Pause pause_;
    const std::function<void()> changed_;
    StopSignal stop_;
    mutable std::mutex mutex_;
    std::condition_variable noticeDismissed_;
    RunSnapshot state_;
    std::size_t sendsBegun_ = 0;
    std::thread worker_;  // last: starts once everything it uses is in place
};

}  // namespace tavrel
