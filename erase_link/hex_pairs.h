#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "erase_link/byte_string.h"
#include "erase_link/exception.h"

namespace tavrel {

// Decodes a text of hex digit pairs written in the calculator's nibble order:
// the first digit of each pair is the low half of the byte, the second the
// high half ("10" is 0x01, "AC" is 0xCA). A last unpaired digit is ignored.
// Lower-case digits count as their upper-case twins; any other character
// throws NotAHexDigit, naming it and its position.
ByteString HexPairsToBytes(std::string_view text);

// A byte of the text that is no hex digit, and where it stands (from 0). The
// message quotes a byte that shows as a character ("Error: 'G' at position 1
// is not a hex digit") and gives any other by its code ("Error: byte 0xC3 at
// position 0 is not a hex digit").
class NotAHexDigit : public Exception {
public:
    NotAHexDigit(unsigned char byte, std::size_t position);

    unsigned char Byte() const { return byte_; }
    std::size_t Position() const { return position_; }
    // The message before its values: one of the two forms above, by the byte.
    const char* Sentence() const;
    // The byte as the message names it, its first value: "G", or "C3".
    std::string ByteAsNamed() const;

private:
    unsigned char byte_;
    std::size_t position_;
};

}  // namespace tavrel
