#pragma once
// How the schedule's pauses show at a far end that reads the bytes as they
// come.

#include <chrono>
#include <cstddef>

namespace tavrel::testing {

// The pauses the schedule puts between the first byte on the line and the
// given one: 100 ms after each of the 26 status bytes, then 500 ms after
// packet A (bytes 26 to 52), before packet B (bytes 53 to 56).
inline std::chrono::milliseconds PausesBeforeByte(std::size_t byte) {
    if (byte <= 26) return std::chrono::milliseconds(100) * static_cast<long long>(byte);
    if (byte <= 52) return std::chrono::milliseconds(2600);
    return std::chrono::milliseconds(3100);
}

// How late the far end may read the first byte before the times it measures
// from it look short; a left-out pause (100 ms or more) still shows. On a
// machine busy with builds beside the tests, a reader at normal priority was
// seen more than 100 ms late: it reads at real-time priority where it may.
constexpr std::chrono::milliseconds kFirstReadMargin{90};

}  // namespace tavrel::testing
