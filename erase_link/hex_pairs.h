#pragma once

#include <string_view>

#include "erase_link/byte_string.h"

namespace tavrel {

// Decodes a text of hex digit pairs written in the calculator's nibble order:
// the first digit of each pair is the low half of the byte, the second the
// high half ("10" is 0x01, "AC" is 0xCA). A last unpaired digit is ignored.
// Lower-case digits count as their upper-case twins; any other character
// throws an Exception naming it and its position.
ByteString HexPairsToBytes(std::string_view text);

}  // namespace tavrel
