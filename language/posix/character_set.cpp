/*
 * Converts text between UTF-8 and the character set of the current locale, through iconv. Each
 * conversion asks nl_langinfo for the locale's set at the time of the call, so setlocale must have
 * run for LC_CTYPE first, as ChooseLanguage does. Text comes back unchanged where that set is
 * already UTF-8 or where iconv cannot open the conversion.
 */
#include "language/character_set.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavrel {
namespace {

constexpr const char* kUtf8 = "UTF-8";

bool IsUtf8(const char* characterSet) { return std::strcmp(characterSet, kUtf8) == 0; }

// One conversion, closed on every path.
class Conversion {
public:
    Conversion(const std::string& to, const char* from) : handle_(iconv_open(to.c_str(), from)) {}
    ~Conversion() {
        if (Usable()) iconv_close(handle_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool Usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // A byte that cannot be read in the source set, or a character that has
    // no near match in the target (glibc's //TRANSLIT gives "?" for most),
    // becomes what `unreadable` makes of it ("?" unless told) and the rest
    // goes on.
    std::string Convert(const std::string& text, std::string (*unreadable)(unsigned char) = &QuestionMark) {
        std::string converted;
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char buffer[256];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t done = iconv(handle_, &in, &inLeft, &out, &outLeft);
            converted.append(buffer, static_cast<std::size_t>(out - buffer));
            // E2BIG only means the 256-byte buffer is full: iconv has moved `in` past what it
            // converted, so the next round goes on from there. Any other error leaves `in` at the
            // input that failed, and stepping over one byte of it is what lets the loop reach its
            // end.
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
                converted += unreadable(static_cast<unsigned char>(*in));
                ++in;
                --inLeft;
            }
        }
        return converted;
    }

private:
    static std::string QuestionMark(unsigned char) { return "?"; }

    iconv_t handle_;
};

std::string WrittenOut(unsigned char byte) {
    // Room for the backslash, the x, two hex digits and the closing zero: byte 0xE9 becomes \xe9.
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

std::string Converted(const std::string& text, const std::string& to, const char* from) {
    Conversion conversion(to, from);
    return conversion.Usable() ? conversion.Convert(text) : text;
}

}  // namespace

std::string FromLocaleCharacterSet(const std::string& text) {
    const char* locale = nl_langinfo(CODESET);
    return IsUtf8(locale) ? text : Converted(text, kUtf8, locale);
}

std::string ToLocaleCharacterSet(const std::string& utf8) {
    const char* locale = nl_langinfo(CODESET);
    return IsUtf8(locale) ? utf8 : Converted(utf8, std::string(locale) + "//TRANSLIT", kUtf8);
}

std::string NameAsTheLocaleReadsIt(const std::string& name) {
    const char* locale = nl_langinfo(CODESET);
    if (IsUtf8(locale)) return name;
    Conversion conversion(kUtf8, locale);
    return conversion.Usable() ? conversion.Convert(name, &WrittenOut) : name;
}

// Holds whatever the locale's set is, because ChooseLanguage binds the gettext domain to UTF-8.
bool TextIsUtf8() { return true; }

}  // namespace tavrel
