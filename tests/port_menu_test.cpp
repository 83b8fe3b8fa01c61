// The port menu's lines from a port list as Windows gives it: every port in
// the order given, "device: description", the button's own port marked.
#include "window/port_menu.h"
#include "words/button_words.h"

#include <gtest/gtest.h>

namespace tavrel {

// Found by argument-dependent lookup, so beside the type's namespace.
inline bool operator==(const PortMenuEntry& a, const PortMenuEntry& b) {
    // The mark is compared too, so a menu with the right lines but the wrong port marked still
    // fails.
    return a.label == b.label && a.device == b.device && a.marked == b.marked;
}

// GoogleTest looks this up when it reports a mismatch and would print the entry as raw bytes
// without it. COM5 as the button's own port reads {"COM5: USB Serial Port", "COM5", marked}.
inline void PrintTo(const PortMenuEntry& e, std::ostream* out) {
    *out << "{\"" << e.label << "\", \"" << e.device << "\", " << (e.marked ? "marked" : "-") << "}";
}

namespace {

// COM12 stands after COM5 in the list given. Sorting by text would move it between COM1 and COM5,
// so these cases fail if the menu ever sorts names that way.
TEST(PortMenu, ListsWindowsPortsInOrderWithTheButtonsOwnMarked) {
    const std::vector<SerialPortInfo> present = {
        {"COM1", {}, PortKind::Other, "Communications Port", {}},
        {"COM5", {}, PortKind::Other, "USB Serial Port", {}},
        {"COM12", {}, PortKind::Other, "Standard Serial over Bluetooth link", {}},
    };
    // The entries differ between cases only in the mark; the port reached neither adds, drops nor
    // moves a line. An empty name marks nothing.
    const struct {
        const char* reached;
        std::vector<PortMenuEntry> entries;
    } cases[] = {
        {"COM5",
         {{"COM1: Communications Port", "COM1", false},
          {"COM5: USB Serial Port", "COM5", true},
          {"COM12: Standard Serial over Bluetooth link", "COM12", false}}},
        {"COM1",
         {{"COM1: Communications Port", "COM1", true},
          {"COM5: USB Serial Port", "COM5", false},
          {"COM12: Standard Serial over Bluetooth link", "COM12", false}}},
        // The button's port is not present: nothing is marked.
        {"COM3",
         {{"COM1: Communications Port", "COM1", false},
          {"COM5: USB Serial Port", "COM5", false},
          {"COM12: Standard Serial over Bluetooth link", "COM12", false}}},
        {"",
         {{"COM1: Communications Port", "COM1", false},
          {"COM5: USB Serial Port", "COM5", false},
          {"COM12: Standard Serial over Bluetooth link", "COM12", false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(PortMenuEntries(present, c.reached), c.entries) << c.reached;
}

// The line's device is empty, which is how it differs from a port. The second check matters
// because the port reached is then empty as well: comparing the two names alone would mark this
// line.
TEST(PortMenu, WithNoPortPresentHoldsOneLineThatCannotBeChosen) {
    const std::vector<PortMenuEntry> expected = {{"No serial port is present on this computer.", "", false}};
    EXPECT_EQ(PortMenuEntries({}, "COM1"), expected);
    EXPECT_EQ(PortMenuEntries({}, ""), expected);
}

// The offer keeps the order of the list and stops after three, so of four ports COM12 is left out.
// With fewer present it holds just those, and with none it is empty.
TEST(PortMenu, TheErrorBoxOffersTheFirstThreePortsPresent) {
    const struct {
        std::vector<SerialPortInfo> present;
        std::vector<std::string> offered;
    } cases[] = {
        {{}, {}},
        {{{"COM5", {}, PortKind::Other, "USB Serial Port", {}}}, {"COM5"}},
        {{{"COM1", {}, PortKind::Other, "Communications Port", {}},
          {"COM5", {}, PortKind::Other, "USB Serial Port", {}},
          {"COM7", {}, PortKind::Other, "Prolific USB-to-Serial Comm Port", {}},
          {"COM12", {}, PortKind::Other, "Standard Serial over Bluetooth link", {}}},
         {"COM1", "COM5", "COM7"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PortsToOffer(c.present), c.offered) << c.present.size() << " present";
    EXPECT_EQ(EraseOnButton("COM5"), "Erase on COM5");
    EXPECT_EQ(EraseOnButton("/dev/ttyUSB0"), "Erase on /dev/ttyUSB0");
    // An odd name stays on the button's one line.
    EXPECT_EQ(EraseOnButton("/dev/odd\nname\x1b[1m"), "Erase on /dev/odd\\nname\\x1b[1m");
}

// A Windows menu takes a single ampersand as the sign for an access key and shows a doubled one as
// one. Each is doubled on its own, so "&&" becomes four, and a label must pass through here only
// once.
TEST(PortMenu, AnAmpersandInADescriptionShowsAsItself) {
    const struct {
        const char* text;
        const char* label;
    } cases[] = {
        {"COM5: USB Serial Port", "COM5: USB Serial Port"},
        {"COM6: Bits & Bytes adapter", "COM6: Bits && Bytes adapter"},
        {"&&", "&&&&"},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuLabelText(c.text), c.label) << c.text;
}

}  // namespace
}  // namespace tavrel
