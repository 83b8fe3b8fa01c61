#pragma once
// The one way a face follows a run: the window and the terminal each say
// how they show it and hear the owner; when to look at the run, what to do
// with the owner's requests and when the notice is due is decided here,
// once.

#include <chrono>
#include <string>

#include "erase_link/erase_run.h"

namespace tavrel {

// What the owner has asked of a run, as a face hears it.
enum class RunRequest {
    None,
    Stop,    // Cancel, a close, a signal: taken only before the last packet begins (EraseRun::Stop)
    EndNow,  // the program goes away: the run ends as soon as it may (EraseRun::EndNow)
};

class RunFace {
public:
    virtual ~RunFace() = default;

    // From the run's thread, at each change: the face's thread is to look
    // at the run soon (a step of the driver, or the end of Wait).
    virtual void Wake() = 0;
    // The run has moved on to `phase`, and stands as `state` says: each
    // phase it goes through once, in order.
    virtual void PhaseBegan(RunPhase phase, const RunSnapshot& state) = 0;
    // Where the run stands now, at each step until it ends.
    virtual void ShowProgress(const RunSnapshot& state) = 0;
    // The owner's request since the last step, if any.
    virtual RunRequest Request(const RunSnapshot& state) = 0;
};

// A face that waits on the run between its looks, as the terminal does; the
// window instead looks at it from its own event loop, whenever woken.
class WaitingFace : public RunFace {
public:
    // Waits until woken, until the owner asks something, or `atMost`.
    virtual void Wait(std::chrono::milliseconds atMost) = 0;
    // The notice is due: shown, and returns once the owner dismissed it (or
    // the face let it go). The port stays held meanwhile.
    virtual void ShowNotice() = 0;
};

class RunDriver {
public:
    // Starts the run on the device `choice` names, for `face`.
    RunDriver(std::string port, PortChoice choice, RunFace& face);
    // The same with a test's line and pauses.
    RunDriver(std::string port, EraseRun::LineOpener open, EraseRun::Pause pause, RunFace& face);
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    // One look at the run: its new phases and where it stands told to the
    // face, the face's request passed on. Never shows the notice, so any
    // event loop of the face may take it, nested ones included.
    RunSnapshot Step();
    // The face has shown the notice and the owner dismissed it (or the face
    // let it go): the run releases the port and ends.
    void NoticeDismissed() { run_.NoticeDismissed(); }

    // For an end that cannot wait for the face's loop (the program goes away
    // at once): ends the run as EraseRun::EndNow does and returns how it
    // ended once its port is released. The face hears nothing more of it.
    RunSnapshot EndNow();

private:
    void TellPhasesUpTo(const RunSnapshot& state);

    RunFace& face_;
    RunPhase toldPhase_ = RunPhase::Opening;
    EraseRun run_;  // last: its thread wakes the face from its start
};

// Steps the run `face` waits on until it has ended and its port is released,
// waiting on the face between steps and showing the notice when due; returns
// how the run ended.
RunSnapshot DriveToTheEnd(RunDriver& driver, WaitingFace& face);

}  // namespace tavrel
