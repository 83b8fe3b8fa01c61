#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace tavrel {

// Lets one thread ask a run on another to stop, and gives that run pauses
// that only such a request can cut short. Each platform implements it in a
// source file of its own.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // From any thread; wakes a pause in progress. Cannot be taken back.
    void Request();
    bool Requested() const;

    // Blocks for at least the given time from now, on a clock that does not
    // jump with the wall clock, and wakes as close after the deadline as the
    // system allows. Returns true when the whole pause passed and no stop was
    // requested, false as soon as a stop is requested.
    bool PauseAtLeast(std::chrono::milliseconds duration);

    // For a platform's own waits beside a stop: a descriptor that turns
    // readable (POSIX) or an event that is set (Windows) once a stop has been
    // requested.
    std::intptr_t Waitable() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tavrel
