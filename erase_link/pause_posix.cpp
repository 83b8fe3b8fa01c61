#include "erase_link/pause.h"

#include <cerrno>
#include <ctime>

namespace tavrel {

void PauseAtLeast(std::chrono::milliseconds duration) {
    // One absolute deadline, so an interrupted wait resumes towards the same
    // end instead of starting the whole pause over or cutting it short.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long long total_ns = deadline.tv_nsec + static_cast<long long>(duration.count()) * 1000000LL;
    deadline.tv_sec += static_cast<time_t>(total_ns / 1000000000LL);
    deadline.tv_nsec = static_cast<long>(total_ns % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace tavrel
