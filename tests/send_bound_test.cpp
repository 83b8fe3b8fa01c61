// The one send bound both builds use: the bytes' time on the wire at 9600
// baud, ten bits a byte, and a second more, to the millisecond above.
#include "erase_link/serial_line.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(SendBound, IsTheBytesWireTimeAtTenBitsAByteAndASecondRoundedUp) {
    const struct {
        std::size_t bytes;
        long long milliseconds;
    } cases[] = {
        {0, 1000},
        {1, 1002},   // a status byte: 1.042 ms on the wire
        {4, 1005},   // packet B: 4.17 ms
        {27, 1029},  // packet A: 28.1 ms
    };
    for (const auto& c : cases) EXPECT_EQ(SendBound(c.bytes).count(), c.milliseconds) << c.bytes << " bytes";
}

}  // namespace
}  // namespace tavrel
