#include "erase_link/pause.h"

#include <windows.h>

namespace tavrel {
namespace {

long long Ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

}  // namespace

void PauseAtLeast(std::chrono::milliseconds duration) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const long long deadline = Ticks() + duration.count() * frequency.QuadPart / 1000;
    // At the default 15.6 ms tick a 100 ms Sleep lasts up to 109 ms; at 1 ms
    // it is close to what was asked. Sleep may also wake a little early, so
    // the deadline decides.
    timeBeginPeriod(1);
    for (long long left = deadline - Ticks(); left > 0; left = deadline - Ticks()) {
        const long long ms = (left * 1000 + frequency.QuadPart - 1) / frequency.QuadPart;
        Sleep(static_cast<DWORD>(ms));
    }
    timeEndPeriod(1);
}

}  // namespace tavrel
