#include "erase_link/stop_signal.h"

#include <windows.h>
#include <mmsystem.h>

namespace tavrel {
namespace {

// The performance counter: monotonic and fine-grained. (The C++ library's
// timed waits here go through the wall clock and the 15.6 ms tick, so the
// pause is built on an event and this counter instead.)
long long Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

long long TicksPerSecond() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// With the timer at 1 ms a wait ends up to about a millisecond late; the
// last two are spun on the counter so the pause ends within microseconds of
// its deadline and its overshoot does not add up over a run.
constexpr long long kSpunMilliseconds = 2;

}  // namespace

struct StopSignal::State {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);  // manual reset: stays set once requested
    ~State() { CloseHandle(event); }
};

StopSignal::StopSignal() : state_(std::make_unique<State>()) {}
StopSignal::~StopSignal() = default;

void StopSignal::Request() { SetEvent(state_->event); }

std::intptr_t StopSignal::Waitable() const { return reinterpret_cast<std::intptr_t>(state_->event); }

bool StopSignal::Requested() const { return WaitForSingleObject(state_->event, 0) == WAIT_OBJECT_0; }

bool StopSignal::PauseAtLeast(std::chrono::milliseconds duration) {
    const long long frequency = TicksPerSecond();
    const long long deadline = Now() + duration.count() * frequency / 1000;
    timeBeginPeriod(1);
    bool stopped = false;
    for (long long left = deadline - Now(); !stopped && left > 0; left = deadline - Now()) {
        const long long leftMs = left * 1000 / frequency;
        const DWORD waitMs = leftMs > kSpunMilliseconds ? static_cast<DWORD>(leftMs - kSpunMilliseconds) : 0;
        stopped = WaitForSingleObject(state_->event, waitMs) == WAIT_OBJECT_0;
    }
    timeEndPeriod(1);
    // A stop already requested counts, even when the pause had no time left to wait in.
    return !stopped && !Requested();
}

}  // namespace tavrel
