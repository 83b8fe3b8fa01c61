#include "erase_link/run_driver.h"

namespace tavrel {
namespace {

// How often the face's progress moves on when the run says nothing.
constexpr std::chrono::milliseconds kRefresh{100};

}  // namespace

RunDriver::RunDriver(std::string port, PortChoice choice, RunFace& face)
    : face_(face), run_(std::move(port), std::move(choice), [&face] { face.Wake(); }) {}

RunDriver::RunDriver(std::string port, EraseRun::LineOpener open, EraseRun::Pause pause, RunFace& face)
    : face_(face), run_(std::move(port), std::move(open), std::move(pause), [&face] { face.Wake(); }) {}

RunSnapshot RunDriver::Step() {
    RunSnapshot state = run_.Snapshot();
    TellPhasesUpTo(state);
    const RunRequest request = face_.Request(state);
    if (request != RunRequest::None) {
        if (request == RunRequest::Stop) run_.Stop();
        if (request == RunRequest::EndNow) run_.EndNow();
        state = run_.Snapshot();
        TellPhasesUpTo(state);
    }
    if (!state.Ended()) face_.ShowProgress(state);
    return state;
}

RunSnapshot RunDriver::EndNow() {
    run_.EndNow();
    return run_.Snapshot();
}

// The phases in between are told too: the face never misses the last
// packet's beginning, however late it looks. A run may end from any phase,
// and then only its end is told.
void RunDriver::TellPhasesUpTo(const RunSnapshot& state) {
    if (state.Ended() && toldPhase_ != RunPhase::Ended) {
        toldPhase_ = RunPhase::Ended;
        face_.PhaseBegan(toldPhase_, state);
    }
    while (toldPhase_ < state.phase) {
        toldPhase_ = static_cast<RunPhase>(static_cast<int>(toldPhase_) + 1);
        face_.PhaseBegan(toldPhase_, state);
    }
}

RunSnapshot DriveToTheEnd(RunDriver& driver, WaitingFace& face) {
    RunSnapshot state = driver.Step();
    for (; !state.Ended(); state = driver.Step()) {
        if (state.noticeDue) {
            face.ShowNotice();
            driver.NoticeDismissed();
        } else {
            face.Wait(kRefresh);
        }
    }
    return state;
}

}  // namespace tavrel
