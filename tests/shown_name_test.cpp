// Names from outside shown as they are, safely: a device path or an adapter's
// description with a line feed, a tab, an escape sequence or bytes that are
// not UTF-8 stays on one line, moves no cursor, and shows what it holds.
#include "words/shown_name.h"

#include <gtest/gtest.h>

#include <clocale>
#include <algorithm>

#include "erase_link/port_failure.h"
#include "language/character_set.h"
#include "words/port_failure_text.h"
#include "words/port_words.h"
#include "words/run_progress.h"

namespace tavrel {
namespace {

// The character set names are read in, for one test: LC_CTYPE alone.
class CharacterSetOfLocale {
public:
    explicit CharacterSetOfLocale(const char* locale) : before_(std::setlocale(LC_CTYPE, nullptr)) {
        took_ = std::setlocale(LC_CTYPE, locale) != nullptr;
    }
    ~CharacterSetOfLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
    CharacterSetOfLocale(const CharacterSetOfLocale&) = delete;
    CharacterSetOfLocale& operator=(const CharacterSetOfLocale&) = delete;
    bool Took() const { return took_; }

private:
    std::string before_;
    bool took_ = false;
};

// In a UTF-8 locale, as the program runs in almost everywhere.
TEST(ShownName, WritesOutWhatWouldActAndKeepsWhatShows) {
#ifndef _WIN32
    const CharacterSetOfLocale utf8("C.UTF-8");
    if (!utf8.Took()) GTEST_SKIP() << "no UTF-8 locale here";
#endif
    const struct {
        const char* what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"a plain device", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"spaces and punctuation", "/dev/serial/by-id/usb-FTDI A&B@C_(1)", "/dev/serial/by-id/usb-FTDI A&B@C_(1)"},
        {"a Windows name, backslashes kept", "\\\\.\\COM12", "\\\\.\\COM12"},
        {"accented and non-Latin letters", "Adaptateur s\xc3\xa9rie \xe4\xb8\xb2\xe5\x8f\xa3 \xf0\x9f\x94\x8c",
         "Adaptateur s\xc3\xa9rie \xe4\xb8\xb2\xe5\x8f\xa3 \xf0\x9f\x94\x8c"},
        {"a line feed", "/tmp/odd\nname", "/tmp/odd\\nname"},
        {"a carriage return", "name\r", "name\\r"},
        {"a tab", "a\tb", "a\\tb"},
        {"an escape sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"other controls and DEL", std::string("a\0b\x07\x7f", 5), "a\\x00b\\x07\\x7f"},
        {"a byte that is not UTF-8", "red\xff", "red\\xff"},
        {"Latin-1, not UTF-8", "s\xe9rie", "s\\xe9rie"},
        {"a stray continuation byte", "a\x80z", "a\\x80z"},
        {"a sequence cut short", "a\xc3", "a\\xc3"},
        {"a sequence cut by ASCII", "\xe4\xb8z", "\\xe4\\xb8z"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"the last character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"a C1 control (CSI)", "a\xc2\x9b" "31mb", "a\\u009b31mb"},
        {"the next line control", "a\xc2\x85" "b", "a\\u0085b"},
        {"no-break space, the first after C1", "a\xc2\xa0" "b", "a\xc2\xa0" "b"},
        {"the line separator", "a\xe2\x80\xa8" "b", "a\\u2028b"},
        {"a right-to-left override", "evil\xe2\x80\xae" "txt.exe", "evil\\u202etxt.exe"},
        {"a directional isolate", "\xe2\x81\xa6" "x", "\\u2066x"},
        {"an empty name", "", ""},
    };
    for (const auto& c : cases) {
        const std::string shown = ShownName(c.name);
        const bool beyondAscii = std::any_of(c.name.begin(), c.name.end(),
                                             [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
        if (!TextIsUtf8() && beyondAscii) {
            // A Windows whose code page is not UTF-8: those bytes are its letters.
            EXPECT_EQ(shown, c.name) << c.what;
        } else {
            EXPECT_EQ(shown, c.shown) << c.what;
        }
        EXPECT_EQ(ShownName(shown), shown) << c.what << ": shown twice, the same";
    }
}

// In the C locale, whose character set is ASCII, a byte from 0x80 on is no
// character at all: written out, never shown as another ("?", or "--" for
// an em dash). Windows reads names in its code page, not in a locale.
TEST(ShownName, InTheCLocaleEveryByteBeyondAsciiIsWrittenOut) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows reads names in its code page";
#endif
    const CharacterSetOfLocale c("C");
    EXPECT_EQ(ShownName("/dev/caf\xc3\xa9"), "/dev/caf\\xc3\\xa9");
    EXPECT_EQ(ShownName("\xe2\x80\x94" "erase"), "\\xe2\\x80\\x94" "erase");
    EXPECT_EQ(ShownName("plain\tascii"), "plain\\tascii");
}

// Every text made from a name shows it so, wherever the owner reads it:
// the terminal's heading, the lists of ports, the window's tooltips, menu and
// progress box, and the error texts.
TEST(ShownName, EveryTextMadeFromANameShowsItSo) {
    const std::string odd = "/tmp/odd\nname\t\x1b[31mred";
    const std::string shown = "/tmp/odd\\nname\\t\\x1b[31mred";
    const SerialPortInfo adapter{"/dev/ttyUSB0", "", PortKind::UsbAdapter, "FTDI\nFT232R\x1b[2J", ""};
    const SerialPortInfo other{"/dev/ttyAMA\t0", "", PortKind::Other, "", "uart\r"};
    const PortChoice fromVariable{odd, true};
    const PortChoice named{odd, false};

    PortFacts held;
    held.port = "com1";
    held.device = odd;
    held.reason = {16, "Device or resource busy", "Device or resource busy"};
    held.holder = PortHolder{"evil\x1b]0;title\x07", 42};
    PortFacts missing;
    missing.port = "com2";
    missing.portsPresent = {adapter};

    const struct {
        const char* where;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a port present", DescribeSerialPort(adapter), "/dev/ttyUSB0: FTDI\\nFT232R\\x1b[2J"},
        {"a port known by its driver", DescribeSerialPort(other), "/dev/ttyAMA\\t0: serial port (uart\\r)"},
        {"a port set by its variable", DescribePort("com1", fromVariable, {}), shown + " (set by TAVREL_COM1)"},
        {"a device named directly", DescribePort(odd, named, {}), shown},
        {"the heading", RunHeading(odd), "Erasing Port 0 of HP49 on " + shown},
        {"the device line", DeviceLine(DescribePort(odd, named, {})), "Device: " + shown},
        {"a stop", WipeCancelledSummary(odd).substr(0, 19 + shown.size()), "Erase cancelled on " + shown},
        {"the error's first line", FirstLine(PortStep::Open, odd), "Error: Can not open " + shown},
        {"who holds it", PortFailureExplanation(PortFailure(PortStep::Open, PortTrouble::InUse, held)),
         "com1 (" + shown + ") is in use by evil\\x1b]0;title\\x07 (process 42). Close that program, or wait until "
         "it is done, then try again.\n(System: Device or resource busy, error 16.)"},
        {"the ports present", PortFailureExplanation(PortFailure(PortStep::Open, PortTrouble::NoDevice, missing)),
         "No serial port is behind com2: it is the second serial port found, and this computer has only one.\n"
         "Serial ports present:\n    /dev/ttyUSB0: FTDI\\nFT232R\\x1b[2J\n"
         "com1, com2 and com3 are the serial ports found in turn, on-board ones first, then USB adapters. Plug in a "
         "USB serial adapter, or start Tavrel with TAVREL_COM2=/dev/ttyUSB0 to use a device of your choice."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.where;
}

}  // namespace
}  // namespace tavrel
