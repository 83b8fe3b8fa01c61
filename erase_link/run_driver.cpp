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
    switch (face_.Request(state)) {
        case RunRequest::None: break;
        case RunRequest::Stop: run_.Stop(); break;
        case RunRequest::EndNow: run_.EndNow(); break;
    }
    state = run_.Snapshot();
    // The phases in between are told too: the face never misses the last
    // packet's beginning, however late it looks.
    while (toldPhase_ < state.phase) {
        toldPhase_ = static_cast<RunPhase>(static_cast<int>(toldPhase_) + 1);
        face_.PhaseBegan(toldPhase_);
    }
    if (!state.Ended()) face_.ShowProgress(state);
    return state;
}

RunSnapshot RunDriver::Drive() {
    for (RunSnapshot state = Step(); !state.Ended(); state = Step()) {
        if (state.noticeDue) {
            face_.ShowNotice();
            run_.NoticeDismissed();
        } else {
            face_.Wait(kRefresh);
        }
    }
    return run_.Snapshot();
}

}  // namespace tavrel
