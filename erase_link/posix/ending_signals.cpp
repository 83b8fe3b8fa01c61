#include "erase_link/posix/ending_signals.h"

#include <signal.h>

namespace tavrel {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t IgnoredNow() {
    sigset_t ignored;
    sigemptyset(&ignored);
    for (const int number : kEndingSignals) {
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
    for (const int number : kEndingSignals) {
        if (sigismember(&IgnoredAtStart(), number) != 1) heeded.push_back(number);
    }
    return heeded;
}

}  // namespace tavrel
