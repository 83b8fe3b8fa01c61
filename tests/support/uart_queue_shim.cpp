// Preloaded into the program under test (LD_PRELOAD): a pseudo-terminal's
// slave then reports an output queue as a 9600-baud UART's would. A pty
// hands every byte to its far end at once, so its queue always reads empty;
// what a real UART holds until the wire has taken it is worked out here
// from what was written and when, on the monotonic clock (which goes on
// while the program is stopped, as the UART does).
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

#include <asm/ioctls.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

// Ten bits a byte at 9600 baud.
constexpr std::chrono::duration<double, std::micro> kByteOnTheWire(10'000'000.0 / 9600.0);

// When the wire will have taken the last byte written, in the clock's ticks.
std::atomic<Clock::rep> queueEmptyAt{0};

bool IsPseudoTerminalSlave(int fd) {
    struct stat device {};
    constexpr unsigned kFirstSlaveMajor = 136, kLastSlaveMajor = 143;
    return fstat(fd, &device) == 0 && S_ISCHR(device.st_mode) && major(device.st_rdev) >= kFirstSlaveMajor &&
           major(device.st_rdev) <= kLastSlaveMajor;
}

void Queued(std::size_t bytes) {
    const Clock::rep now = Clock::now().time_since_epoch().count();
    const auto wire = std::chrono::duration_cast<Clock::duration>(kByteOnTheWire * static_cast<double>(bytes));
    Clock::rep before = queueEmptyAt.load();
    while (!queueEmptyAt.compare_exchange_weak(before, std::max(before, now) + wire.count())) {
    }
}

int StillQueued() {
    const Clock::duration left = Clock::duration(queueEmptyAt.load()) - Clock::now().time_since_epoch();
    if (left <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::ceil(left / kByteOnTheWire));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto next = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    const ssize_t written = next(fd, bytes, count);
    if (written > 0 && IsPseudoTerminalSlave(fd)) Queued(static_cast<std::size_t>(written));
    return written;
}

extern "C" int ioctl(int fd, unsigned long request, void* argument) {
    static const auto next = reinterpret_cast<int (*)(int, unsigned long, void*)>(dlsym(RTLD_NEXT, "ioctl"));
    const int result = next(fd, request, argument);
    if (result == 0 && request == TIOCOUTQ && IsPseudoTerminalSlave(fd)) {
        int* queued = static_cast<int*>(argument);
        *queued = std::max(*queued, StillQueued());
    }
    return result;
}
