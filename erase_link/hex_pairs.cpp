#include "erase_link/hex_pairs.h"

#include <cstdio>

namespace tavrel {
namespace {

// A byte that shows as itself in a line of text: printable ASCII.
bool Shows(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

const char* SentenceFor(unsigned char byte) {
    // TRANSLATORS: a character of the erase sequence's own packets is no hex
    // digit (a fault of the program); the values are the character, then its position.
    if (Shows(byte)) return ForTranslation("Error: '%s' at position %s is not a hex digit");
    // TRANSLATORS: the same for a byte that is no character: its code in hexadecimal ("C3"), then its position.
    return ForTranslation("Error: byte 0x%s at position %s is not a hex digit");
}

std::string NamedByte(unsigned char byte) {
    if (Shows(byte)) return std::string(1, static_cast<char>(byte));
    char code[3];
    std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(byte));
    return code;
}

std::uint8_t DigitValue(std::string_view text, std::size_t position) {
    const char c = text[position];
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    throw NotAHexDigit(static_cast<unsigned char>(c), position);
}

}  // namespace

NotAHexDigit::NotAHexDigit(unsigned char byte, std::size_t position)
    : Exception(FillIn(SentenceFor(byte), {NamedByte(byte), std::to_string(position)})),
      byte_(byte),
      position_(position) {}

const char* NotAHexDigit::Sentence() const { return SentenceFor(byte_); }

std::string NotAHexDigit::ByteAsNamed() const { return NamedByte(byte_); }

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
