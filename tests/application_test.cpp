// The application object's rules, and errors from a click reaching the owner,
// through an application whose message boxes are recorded instead of shown.
#include "window/application.h"
#include "window/box_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "erase_link/exception.h"
#include "erase_link/port_failure.h"
#include "support/recording_application.h"

namespace tavrel {
namespace {

// A text given and the text it must become.
struct TextCase {
    const char* given;
    const char* wanted;
};

// The name starts after the last slash or backslash, so the full stop in the folder x.y cuts
// nothing. The first letter keeps its case: TAVREL.EXE gives Tavrel, but tAVREL.backup.exe gives
// tavrel. A name that begins with a full stop leaves an empty title.
TEST(ApplicationTitleFromPath, TakesFileNameUpToFirstFullStopLowerCasedAfterFirstLetter) {
    const TextCase cases[] = {
        {"/usr/bin/tavrel", "tavrel"},
        {"C:\\Program Files\\Tavrel\\TAVREL.EXE", "Tavrel"},
        {"C:\\x\\Tavrel.exe", "Tavrel"},
        {"/opt/x.y/tAVREL.backup.exe", "tavrel"},
        {"eRASER", "eraser"},
        {"/a/.hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationTitleFromPath(c.given), c.wanted) << c.given;
}

// The last byte decides. Blank, exclamation mark and hyphen (0x20, 0x21, 0x2D) sort before the
// full stop (0x2E) and get none; the slash (0x2F) gets one. The accented e ends in byte 0xA9,
// which must compare as unsigned: as a negative char it would sort before.
TEST(WithFullStop, AppendsOnlyAfterCharactersSortingAfterFullStop) {
    const TextCase cases[] = {
        {"Error: Can not open com1", "Error: Can not open com1."},
        {"Error: Can not configure com2", "Error: Can not configure com2."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"Trailing blank ", "Trailing blank "},
        {"Dash-", "Dash-"},
        {"Slash/", "Slash/."},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9."},
    };
    for (const auto& c : cases) EXPECT_EQ(WithFullStop(c.given), c.wanted) << c.given;
}

using testing::Box;
using testing::RecordingApplication;

// With 10 units to a line, a cut falls after the last separator that fits: "id/usb-FTD" is cut
// back to "id/usb-". The alphabet has no separator, so it is cut at exactly 10. A word of exactly
// 10 stays whole.
TEST(BreakLongWords, BreaksOnlyWordsWiderThanTheBoxPreferringASeparator) {
    const auto oneEach = [](const std::string& text) { return static_cast<int>(text.size()); };
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"short words stay as they are", "short words stay as they are"},
        {"a /dev/serial/by-id/usb-FTDI_A50285BI path", "a /dev/\nserial/by-\nid/usb-\nFTDI_\nA50285BI path"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJ\nKLMNOPQRST\nUVWXYZ"},
        {"line one\nexactly10c\n", "line one\nexactly10c\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BreakLongWords(c.text, 10, oneEach), c.shown) << c.text;
}

TEST(TApplication, ShowsAnErrorFromAHandlerWithStopIconAndGoesOn) {
    RecordingApplication application;
    application.Title = "tavrel";
    application.HandleEvent([] { throw Exception("Error: Can not configure com2"); });
    // A handler that returns normally must add no box; ElementsAre below would fail on a second
    // one.
    application.HandleEvent([] {});
    EXPECT_THAT(application.boxes,
                ::testing::ElementsAre(
                    Box{"Error: Can not configure com2.", "tavrel", {BoxButtons::Ok, BoxSign::Stop}}));
}

TEST(TApplication, ShowsTheCauseAfterABlankLineUnderTheUnchangedMessage) {
    RecordingApplication application;
    application.Title = "tavrel";
    application.HandleEvent([] {
        // The device and the holder given here are what the expected second paragraph names,
        // beside the port.
        PortFacts facts;
        facts.port = "com1";
        facts.device = "/dev/ttyUSB0";
        facts.holder = PortHolder{"minicom", 42};
        throw PortFailure(PortStep::Open, PortTrouble::InUse, facts);
    });
    // A plain standard exception is caught too; with no port facts, its box holds just the message
    // and the added full stop.
    application.HandleEvent([] { throw std::runtime_error("Disk full"); });
    EXPECT_THAT(application.boxes,
                ::testing::ElementsAre(Box{"Error: Can not open com1.\n\n"
                                           "com1 (/dev/ttyUSB0) is in use by minicom (process 42). Close that "
                                           "program, or wait until it is done, then try again.",
                                           "tavrel", {BoxButtons::Ok, BoxSign::Stop}},
                                       Box{"Disk full.", "tavrel", {BoxButtons::Ok, BoxSign::Stop}}));
}

}  // namespace
}  // namespace tavrel
