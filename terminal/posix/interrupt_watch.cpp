#include "terminal/interrupt_watch.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>

#include "faces/ending_signals.h"

namespace tavrel {
namespace {

// Sent by Wake to the waiting thread; taken like the requests, never acted on.
const int kWakeSignal = OwnWakeSignal();

// A signal the program was started with ignored is left unblocked: blocked,
// it would wait as pending for sigtimedwait like any other, and so stop the
// run it was meant to leave alone.
sigset_t WatchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : HeededEndingSignals()) sigaddset(&set, number);
    sigaddset(&set, kWakeSignal);
    return set;
}

}  // namespace

// The signals are blocked, not caught: they wait as pending until sigtimedwait
// takes them, and no handler ever runs.
struct InterruptWatch::State {
    sigset_t watched = WatchedSignals();
    sigset_t previousMask{};
    struct sigaction previousPipeAction {};
    pthread_t waiter = pthread_self();
};

InterruptWatch::InterruptWatch() : state_(std::make_unique<State>()) {
    pthread_sigmask(SIG_BLOCK, &state_->watched, &state_->previousMask);
    // A reader of our output that goes away (a pipe into head, a closed ssh
    // session) must not end the run halfway: the write fails and the run goes on.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &state_->previousPipeAction);
}

InterruptWatch::~InterruptWatch() {
    // Requests that came once there was nothing left to stop are spent here,
    // so that unblocking does not end the program with them after all.
    const timespec now{0, 0};
    while (sigtimedwait(&state_->watched, nullptr, &now) > 0) {
    }
    sigaction(SIGPIPE, &state_->previousPipeAction, nullptr);
    pthread_sigmask(SIG_SETMASK, &state_->previousMask, nullptr);
}

int InterruptWatch::Wait(std::chrono::milliseconds atMost) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(atMost);
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>(std::chrono::nanoseconds(atMost - seconds).count())};
    int number;
    do {
        number = sigtimedwait(&state_->watched, nullptr, &timeout);
    } while (number < 0 && errno == EINTR);
    return number > 0 && number != kWakeSignal ? number : 0;
}

void InterruptWatch::Wake() { pthread_kill(state_->waiter, kWakeSignal); }

// A POSIX session ends with SIGHUP or SIGTERM, which Wait takes as any other.
void InterruptWatch::HoldSessionEnd(const std::string&) {}

bool InterruptWatch::SessionEnding() const { return false; }

}  // namespace tavrel
