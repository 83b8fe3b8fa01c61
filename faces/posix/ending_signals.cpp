#include "faces/ending_signals.h"

#include <signal.h>

namespace tavrel {

int OwnWakeSignal() { return SIGRTMIN; }

namespace {

// Every signal whose default is to end the program without a core dump, or
// with one though nothing is at fault (SIGQUIT, SIGXCPU, SIGXFSZ), and the
// real-time signals: ended so, a run would leave its port marked for its use
// alone. SIGPIPE is not among them: a reader of our output that goes away
// must not end the run (the faces ignore it). Nor are the faults (SIGSEGV
// and the like): nothing can be done in good order after one.
std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGTERM, SIGINT,  SIGHUP,    SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2,
                                SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR};
    for (int number = OwnWakeSignal() + 1; number <= SIGRTMAX; ++number) signals.push_back(number);
    return signals;
}

sigset_t IgnoredNow() {
    sigset_t ignored;
    sigemptyset(&ignored);
    for (const int number : EndingSignals()) {
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) sigaddset(&ignored, number);
    }
    return ignored;
}

// An ignored disposition is inherited through exec; a handler is not, so
// what is read here is what the program was started with.
const sigset_t& IgnoredAtStart() {
    static const sigset_t ignored = IgnoredNow();
    return ignored;
}
[[maybe_unused]] const sigset_t& readAtLoad = IgnoredAtStart();

}  // namespace

std::vector<int> HeededEndingSignals() {
    std::vector<int> heeded;
    for (const int number : EndingSignals()) {
        if (sigismember(&IgnoredAtStart(), number) != 1) heeded.push_back(number);
    }
    return heeded;
}

}  // namespace tavrel
