// Texts as FLTK is handed them, so that each shows as it is written.
#include "window/fltk/label_text.h"
#include "words/button_words.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// FLTK would draw a symbol for "@" and everything after it on the line; a
// button or a menu line would also take "&" as a mark. The offer's own label
// is the plain text, marked up once, by the toolkit that draws it.
TEST(FltkTexts, AnAtSignAndAnAmpersandShowAsThemselves) {
    const struct {
        const char* text;
        const char* plain;
        const char* button;
    } cases[] = {
        {"/dev/ttyUSB0: FTDI FT232R USB UART", "/dev/ttyUSB0: FTDI FT232R USB UART",
         "/dev/ttyUSB0: FTDI FT232R USB UART"},
        {"/tmp/ports@home/com3", "/tmp/ports@@home/com3", "/tmp/ports@@home/com3"},
        {"@->", "@@->", "@@->"},
        {"Bits & Bytes @ 9600", "Bits & Bytes @@ 9600", "Bits && Bytes @@ 9600"},
        {"@@&&", "@@@@&&", "@@@@&&&&"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FltkPlainText(c.text), c.plain) << c.text;
        EXPECT_EQ(FltkButtonText(c.text), c.button) << c.text;
    }
    EXPECT_EQ(FltkButtonText(EraseOnButton("/dev/by-path/a@b&c")), "Erase on /dev/by-path/a@@b&&c");
}


}  // namespace
}  // namespace tavrel
