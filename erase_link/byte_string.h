#pragma once

#include <cstdint>
#include <vector>

namespace tavrel {

// Bytes bound for the wire. May hold zero bytes, so never a C string.
using ByteString = std::vector<std::uint8_t>;

}  // namespace tavrel
