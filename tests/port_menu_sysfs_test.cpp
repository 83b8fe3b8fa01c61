// The port menu built from sysfs fixture trees: the ports present in the
// order com1, com2, ... take them, the button's port marked however the
// owner pointed it there.
#include <gtest/gtest.h>

#include <functional>

#include "support/sysfs_tree.h"
#include "support/test_ports.h"
#include "window/port_menu.h"

namespace tavrel {
namespace {

using testing::SysfsTree;

// Builds menus with PortMenuFor from fixture trees and checks each entry's label, device and mark.
// The com ports start out pointed at missing devices; a test that wants them looked up in its tree
// holds a PortsLeftToDiscovery while it asks. Where a case points a port itself, it does so after
// that, and the menu is built last, since it reflects the tree and the variables as they are at
// the call.
class PortMenuSysfsTest : public ::testing::Test {
protected:
    void SetUp() override { testing::PointAllPortsAtMissingDevices(); }
};

// A fixture with the usual non-ports, an on-board port with a chip, one
// without, and two USB adapters, one with a stable name.
void BuildTheUsualMachine(SysfsTree& tree) {
    for (const char* name : {"console", "ptmx", "tty0"}) tree.AddVirtual(name);
    // Type "0" means no chip, so this slot is left out and com1 falls to ttyS1 in the cases below.
    tree.AddOnBoard("ttyS0", "0");
    tree.AddOnBoard("ttyS1", "4");
    tree.AddUsb("ttyACM0", 2, "Arduino", "Uno");
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    tree.AddStableName("usb-FTDI_A50285BI-if00-port0", "ttyUSB0");
}

TEST_F(PortMenuSysfsTest, ListsThePortsPresentWithTheButtonsPortMarked) {
    struct Line {
        const char* node;
        const char* description;
        bool marked;
    };
    const struct {
        const char* name;
        const char* button;
        std::function<void(SysfsTree&)> pointButton;  // nullptr: left to discovery
        Line lines[3];
    } cases[] = {
        {"com1 by discovery", "com1", nullptr,
         {{"ttyS1", "on-board serial port", true},
          {"ttyUSB0", "FTDI FT232R USB UART", false},
          {"ttyACM0", "Arduino Uno", false}}},
        {"com3 by discovery", "com3", nullptr,
         {{"ttyS1", "on-board serial port", false},
          {"ttyUSB0", "FTDI FT232R USB UART", false},
          {"ttyACM0", "Arduino Uno", true}}},
        {"com2 pointed at the adapter's stable name", "com2",
         [](SysfsTree& t) {
             // The expected label and device still show the ttyUSB0 node, so the mark has to come
             // from comparing devices and not from comparing the path text.
             testing::PointPortAt(2, (std::filesystem::path(t.Places().dev) / "serial/by-id/usb-FTDI_A50285BI-if00-port0").string());
         },
         {{"ttyS1", "on-board serial port", false},
          {"ttyUSB0", "FTDI FT232R USB UART", true},
          {"ttyACM0", "Arduino Uno", false}}},
        {"com1 pointed at a missing device", "com1", [](SysfsTree&) { testing::PointPortAt(1, testing::kMissingDevice); },
         {{"ttyS1", "on-board serial port", false},
          {"ttyUSB0", "FTDI FT232R USB UART", false},
          {"ttyACM0", "Arduino Uno", false}}},
    };
    for (const auto& c : cases) {
        SysfsTree tree;
        BuildTheUsualMachine(tree);
        const testing::PortsLeftToDiscovery discovery;
        // A port that is pointed somewhere does not fall back to discovery: with com1 at a missing
        // device nothing is marked, although ttyS1 would be com1 if it were looked up.
        if (c.pointButton) c.pointButton(tree);
        const std::vector<PortMenuEntry> entries = PortMenuFor(c.button, tree.Places());
        // Stops here on a wrong count, because the loop below indexes the three expected lines by
        // the entry's position.
        ASSERT_EQ(entries.size(), 3u) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string node = tree.Node(c.lines[i].node);
            EXPECT_EQ(entries[i].label, node + ": " + c.lines[i].description) << c.name << ", line " << i;
            EXPECT_EQ(entries[i].device, node) << c.name << ", line " << i;
            EXPECT_EQ(entries[i].marked, c.lines[i].marked) << c.name << ", line " << i;
        }
    }
}

TEST_F(PortMenuSysfsTest, ATreeWithoutPortsGivesOneLineThatCannotBeChosen) {
    SysfsTree tree;
    // ttyS0 is added as a virtual tty here, so a serial-looking name alone must not make it a
    // port.
    for (const char* name : {"console", "ttyS0"}) tree.AddVirtual(name);
    tree.AddOnBoard("ttyS1", "0");
    const testing::PortsLeftToDiscovery discovery;
    const std::vector<PortMenuEntry> entries = PortMenuFor("com1", tree.Places());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].label, "No serial port is present on this computer.");
    EXPECT_EQ(entries[0].device, "");
    EXPECT_FALSE(entries[0].marked);
}

// Built when it opens: an adapter plugged in after the first look is there
// at the next.
TEST_F(PortMenuSysfsTest, AnAdapterPluggedInSinceTheLastLookIsThere) {
    SysfsTree tree;
    const testing::PortsLeftToDiscovery discovery;
    // Even an empty tree gives one line, so front() has an entry to read; its empty device tells
    // it from a real port.
    ASSERT_EQ(PortMenuFor("com1", tree.Places()).front().device, "");
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    const std::vector<PortMenuEntry> entries = PortMenuFor("com1", tree.Places());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].device, tree.Node("ttyUSB0"));
    // The new adapter is the first port found, so it is com1 and takes the mark.
    EXPECT_TRUE(entries[0].marked);
}

}  // namespace
}  // namespace tavrel
