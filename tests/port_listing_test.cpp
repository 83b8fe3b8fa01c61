// The answer to --list-ports over small sysfs fixture trees.
#include "terminal/port_listing.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/sysfs_tree.h"
#include "support/test_ports.h"

namespace tavrel {
namespace {

using testing::SysfsTree;

// Builds one fixture tree per case and compares the complete text of SerialPortListing with the
// text expected, so order, wording and line ends all count. The expected text is written with @
// because the root is known only once the tree exists; it is filled in just before the comparison.
TEST(SerialPortListing, ListsThePortsPresentThenWhatEachComPortStandsFor) {
    const struct {
        const char* name;
        std::function<void(SysfsTree&)> build;
        const char* com2Variable;  // nullptr: left to discovery
        // With @ for the fixture's root.
        const char* listing;
    } cases[] = {
        {"three ports, one with a stable name",
         [](SysfsTree& tree) {
             tree.AddVirtual("tty0");
             // ttyS1 has type "0" and so does not appear in the listing, while ttyS0 with type "4"
             // does.
             tree.AddOnBoard("ttyS1", "0");
             tree.AddOnBoard("ttyS0", "4");
             tree.AddUsb("ttyACM0", 2, "", "Pico");
             tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
             tree.AddStableName("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0");
         },
         nullptr,
         "@/dev/ttyS0: on-board serial port\n"
         "@/dev/ttyUSB0: FTDI FT232R USB UART (@/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0)\n"
         "@/dev/ttyACM0: Pico\n"
         "com1: @/dev/ttyS0: on-board serial port\n"
         "com2: @/dev/ttyUSB0: FTDI FT232R USB UART\n"
         "com3: @/dev/ttyACM0: Pico\n"},
        {"none present, com2 set by its variable",
         [](SysfsTree& tree) {
             tree.AddVirtual("tty0");
             tree.AddOnBoard("ttyS0", "0");
         },
         "/dev/pts/77",
         "No serial port is present on this computer.\n"
         "com1: no serial port is behind it\n"
         "com2: /dev/pts/77 (set by TAVREL_COM2)\n"
         "com3: no serial port is behind it\n"},
    };
    for (const auto& c : cases) {
        SysfsTree tree;
        c.build(tree);
        const testing::PortsLeftToDiscovery discovery;
        // Set once discovery is in force, so that com2 alone comes from a variable while com1 and
        // com3 are still looked up.
        if (c.com2Variable != nullptr) testing::PointPortAt(2, c.com2Variable);
        const std::string root = tree.Node("");
        std::string expected = c.listing;
        // Replaces the six characters of "@/dev/" with the node directory, which therefore has to
        // end in a slash. Each search starts from the front again, so the loop ends only if the
        // root does not itself contain "@/dev/".
        for (std::size_t at; (at = expected.find("@/dev/")) != std::string::npos;) {
            expected.replace(at, 6, root);
        }
        EXPECT_EQ(SerialPortListing(tree.Places()), expected) << c.name;
    }
}

}  // namespace
}  // namespace tavrel
