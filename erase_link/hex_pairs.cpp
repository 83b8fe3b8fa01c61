#include "erase_link/hex_pairs.h"

#include <cstdio>

#include "erase_link/exception.h"

namespace tavrel {
namespace {

std::uint8_t DigitValue(std::string_view text, std::size_t position) {
    const char c = text[position];
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    const auto code = static_cast<unsigned char>(c);
    char shown[16];
    if (code >= 0x20 && code < 0x7F) {
        std::snprintf(shown, sizeof shown, "'%c'", c);
    } else {
        std::snprintf(shown, sizeof shown, "byte 0x%02X", static_cast<unsigned>(code));
    }
    throw Exception("Error: " + std::string(shown) + " at position " + std::to_string(position) +
                    " is not a hex digit");
}

}  // namespace

ByteString HexPairsToBytes(std::string_view text) {
    ByteString bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t low = DigitValue(text, 2 * i);
        const std::uint8_t high = DigitValue(text, 2 * i + 1);
        bytes[i] = static_cast<std::uint8_t>(low + 16 * high);
    }
    return bytes;
}

}  // namespace tavrel
