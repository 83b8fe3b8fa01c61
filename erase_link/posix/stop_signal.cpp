#include "erase_link/stop_signal.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "erase_link/exception.h"

namespace tavrel {
namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC on every POSIX system we build for

// A condition variable wakes late by a timer tick's slack or more; the last
// stretch of a pause is slept on the precise clock and its very end spun, so
// the pause ends within microseconds of its deadline and its overshoot does
// not add up over the 28 pauses of a run. Neither stretch is long enough for
// a stop request to wait on it noticeably.
constexpr auto kPreciseStretch = std::chrono::milliseconds(2);
constexpr auto kSpunStretch = std::chrono::microseconds(150);

timespec ToTimespec(Clock::time_point at) {
    const auto since = at.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
}

void SleepUntil(Clock::time_point deadline) {
    const timespec until = ToTimespec(deadline);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace

struct StopSignal::State {
    std::mutex mutex;
    std::condition_variable woken;
    std::atomic<bool> requested{false};
    // Written once on request and never drained, so it stays readable.
    int pipe[2] = {-1, -1};

    State() {
        if (pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) throw RunPreparationFailure(errno);
    }
    ~State() {
        for (const int fd : pipe) {
            if (fd >= 0) close(fd);
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

StopSignal::StopSignal() : state_(std::make_unique<State>()) {}
StopSignal::~StopSignal() = default;

void StopSignal::Request() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->requested.exchange(true)) return;
    }
    state_->woken.notify_all();
    const char wake = 1;
    [[maybe_unused]] const ssize_t ignored = write(state_->pipe[1], &wake, 1);
}

bool StopSignal::Requested() const { return state_->requested; }

std::intptr_t StopSignal::Waitable() const { return state_->pipe[0]; }

bool StopSignal::PauseAtLeast(std::chrono::milliseconds duration) {
    const Clock::time_point deadline = Clock::now() + duration;
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        if (state_->woken.wait_until(lock, deadline - kPreciseStretch, [this] { return state_->requested.load(); })) {
            return false;
        }
    }
    SleepUntil(deadline - kSpunStretch);
    while (Clock::now() < deadline) {
    }
    return !Requested();
}

}  // namespace tavrel
