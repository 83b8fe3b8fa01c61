#include "words/shown_name.h"

#include <cstdio>
#include <vector>

#include "language/character_set.h"

namespace tavrel {
namespace {

// Room for any value in either form ("\\x%02x", "\\u%04x"): a backslash, a
// letter, as many hexadecimal digits as an unsigned can take, and the null.
// A field width is only a least width: a wider value is never cut short.
std::string Escaped(const char* format, unsigned value) {
    char text[2 + 2 * sizeof(unsigned) + 1];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The length of the valid UTF-8 sequence at `at` and the character it
// encodes; 0 when the bytes there are not one (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, past U+10FFFF).
std::size_t Utf8Sequence(const std::string& text, std::size_t at, char32_t& character) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, character = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        character = (character << 6) | (next & 0x3F);
    }
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
    return length;
}

bool ActsRatherThanShows(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string ShownName(const std::string& given) {
    const std::string name = NameAsTheLocaleReadsIt(given);
    const bool utf8 = TextIsUtf8();
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80 || !utf8) {
            if (byte == '\n') {
                shown += "\\n";
            } else if (byte == '\r') {
                shown += "\\r";
            } else if (byte == '\t') {
                shown += "\\t";
            } else if (byte < 0x20 || byte == 0x7F) {
                shown += Escaped("\\x%02x", byte);
            } else {
                shown += name[i];
            }
            ++i;
            continue;
        }
        char32_t character = 0;
        const std::size_t length = Utf8Sequence(name, i, character);
        if (length == 0) {
            shown += Escaped("\\x%02x", byte);
            ++i;
        } else {
            shown += ActsRatherThanShows(character) ? Escaped("\\u%04x", static_cast<unsigned>(character))
                                                    : name.substr(i, length);
            i += length;
        }
    }
    return shown;
}

std::string ShownName(const std::string& name, std::size_t longest) {
    const std::string shown = ShownName(name);
    // Where each character starts; the escapes are plain ASCII.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if ((static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    const std::string between = "...";
    if (longest == 0 || starts.size() <= longest || longest <= between.size()) return shown;
    const std::size_t kept = longest - between.size(), head = kept * 2 / 5, tail = kept - head;
    return shown.substr(0, starts[head]) + between + shown.substr(starts[starts.size() - tail]);
}

}  // namespace tavrel
