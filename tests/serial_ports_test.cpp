// Finding the serial ports from sysfs fixture trees: which ttys count, in
// which order com1..com3 take them, and what the tooltips say.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>

#include "erase_link/serial_ports.h"
#include "words/port_words.h"
#include "support/built_language.h"
#include "support/sysfs_tree.h"
#include "support/test_ports.h"

namespace tavrel {
namespace {

using testing::PortsLeftToDiscovery;
using testing::SysfsTree;

// Builds small sysfs and /dev trees, asks the port finder about them, and compares the device
// chosen and the words describing it. Before each test the fixture points the com ports at missing
// devices, so a test that wants ports found in its tree first creates a PortsLeftToDiscovery, and
// one that wants a set port calls PointPortAt. Look-ups are given the tree's Places(), and
// expected paths come from its Node(), because the fixture's /dev is not the machine's.
class SerialPortsTest : public ::testing::Test {
protected:
    void SetUp() override { testing::PointAllPortsAtMissingDevices(); }
};

// Consoles, ptys and 8250 slots without a chip are in every real tree.
void AddTheUsualNonPorts(SysfsTree& tree) {
    // None of these names appears in an expected result. If one were taken for a port, it would
    // use up a com number and shift the ports after it.
    for (const char* name : {"console", "ptmx", "tty", "tty0", "tty1"}) tree.AddVirtual(name);
    for (const char* name : {"ttyS2", "ttyS3"}) tree.AddOnBoard(name, "0");
}

// The order is on-board ports, then ttyUSB, then ttyACM, then other UARTs, and by number within a
// kind. Each case fills a tree and names what com1 to com3 should then be.
TEST_F(SerialPortsTest, ComPortsTakeThePortsFoundInWindowsLikeOrder) {
    struct Expected {
        const char* node;  // under the fixture's /dev; nullptr: no device
        const char* description;
    };
    const struct {
        const char* name;
        std::function<void(SysfsTree&)> build;
        Expected com[3];
    } cases[] = {
        {"no ports", [](SysfsTree&) {}, {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}}},
        {"one USB adapter",
         [](SysfsTree& t) { t.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART"); },
         {{"ttyUSB0", "FTDI FT232R USB UART"}, {nullptr, nullptr}, {nullptr, nullptr}}},
        {"on-board UART with unknown type",
         [](SysfsTree& t) {
             // Type 0 means no chip was found, so ttyS0 is passed over and com1 is ttyS1. A com
             // number counts the ports found and does not follow the digit in the node's name.
             t.AddOnBoard("ttyS0", "0");
             t.AddOnBoard("ttyS1", "4");
         },
         {{"ttyS1", "on-board serial port"}, {nullptr, nullptr}, {nullptr, nullptr}}},
        {"on-board plus two adapters, numbers compared as numbers",
         [](SysfsTree& t) {
             // Added in the reverse of the expected order, so the result can't come from the order
             // of creation. Compared as text, ttyUSB10 would come before ttyUSB2.
             t.AddUsb("ttyUSB10", 3, "Prolific Technology Inc.", "USB-Serial Controller");
             t.AddUsb("ttyUSB2", 2, "FTDI", "FT232R USB UART");
             t.AddOnBoard("ttyS0", "4");
         },
         {{"ttyS0", "on-board serial port"},
          {"ttyUSB2", "FTDI FT232R USB UART"},
          {"ttyUSB10", "Prolific Technology Inc. USB-Serial Controller"}}},
        {"ttyACM only, then another UART",
         [](SysfsTree& t) {
             // An adapter with no maker is described by its product alone, with no leading space.
             // A port that is neither on-board nor USB is described by its driver's name.
             t.AddOther("ttyAMA0", "uart-pl011");
             t.AddUsb("ttyACM0", 1, "", "Pico");
         },
         {{"ttyACM0", "Pico"}, {"ttyAMA0", "serial port (uart-pl011)"}, {nullptr, nullptr}}},
        {"ttyUSB before ttyACM, an adapter without strings",
         [](SysfsTree& t) {
             // By alphabet ttyACM0 would come first, so this shows that the kind decides before
             // the name. With both strings empty the description falls back to general words.
             t.AddUsb("ttyACM0", 1, "Arduino (www.arduino.cc)", "0043");
             t.AddUsb("ttyUSB0", 2, "", "");
         },
         {{"ttyUSB0", "USB serial adapter"}, {"ttyACM0", "Arduino (www.arduino.cc) 0043"}, {nullptr, nullptr}}},
        {"products that name their maker, as a word, once",
         [](SysfsTree& t) {
             // The maker is left out when the product already begins with it as a whole word,
             // whatever the case of its letters. "FTDIX adapter" begins with the letters FTDI but
             // not with that word, so the maker is still put in front.
             t.AddUsb("ttyUSB0", 1, "QEMU", "QEMU USB SERIAL");
             t.AddUsb("ttyUSB1", 2, "Silicon Labs", "silicon labs CP2102");
             t.AddUsb("ttyUSB2", 3, "FTDI", "FTDIX adapter");
         },
         {{"ttyUSB0", "QEMU USB SERIAL"}, {"ttyUSB1", "silicon labs CP2102"}, {"ttyUSB2", "FTDI FTDIX adapter"}}},
    };
    for (const auto& c : cases) {
        SysfsTree tree;
        AddTheUsualNonPorts(tree);
        c.build(tree);
        // Named so that it lives through the look-ups below. Under the fixture's settings the com
        // ports would lead to missing devices and not to the tree.
        const PortsLeftToDiscovery discovery;
        for (int n = 1; n <= 3; ++n) {
            const std::string port = "com" + std::to_string(n);
            const Expected& want = c.com[n - 1];
            const PortChoice choice = ChoosePort(port, tree.Places());
            const std::string description = DescribePortNow(port, tree.Places());
            // With no port behind it, the choice is an empty device and the description is a whole
            // sentence, not a path with empty words after it.
            if (want.node == nullptr) {
                EXPECT_EQ(choice.device, "") << c.name << ", " << port;
                EXPECT_EQ(description, "No serial port is behind " + port + ".") << c.name;
            } else {
                EXPECT_EQ(choice.device, tree.Node(want.node)) << c.name << ", " << port;
                EXPECT_EQ(description, tree.Node(want.node) + ": " + want.description) << c.name << ", " << port;
            }
            EXPECT_FALSE(choice.fromVariable);
        }
    }
}

// Both adapters carry the same strings, so only the link's target can tell them apart. The one
// without a link keeps an empty stable name.
TEST_F(SerialPortsTest, AStableNameIsFoundForTheNodeItLinksTo) {
    SysfsTree tree;
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    tree.AddUsb("ttyUSB1", 2, "FTDI", "FT232R USB UART");
    const std::string stable = tree.AddStableName("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB1");

    const std::vector<SerialPortInfo> ports = FindSerialPorts(tree.Places());
    // Stops the test here if the count is wrong, since the lines below index both elements.
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].stableName, "");
    EXPECT_EQ(ports[1].stableName, stable);
}

// Device nodes are told apart by their device numbers, as the system's are:
// a by-id link is its node and no other, however the names are written.
TEST_F(SerialPortsTest, AStableNameIsTheSameDeviceAsItsNodeAndNoOther) {
    SysfsTree tree;
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    tree.AddUsb("ttyUSB1", 2, "FTDI", "FT232R USB UART");
    const std::string stable = tree.AddStableName("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB1");
    const std::string node0 = tree.Node("ttyUSB0"), node1 = tree.Node("ttyUSB1");
    // Creating device nodes takes root, so only then is the fixture held to having real ones.
    if (geteuid() == 0) {
        // What the system's nodes are, and what std::filesystem::equivalent refuses to compare.
        ASSERT_TRUE(std::filesystem::is_character_file(node1)) << "the fixture's nodes are device nodes";
    }
    // Covers both argument orders and a path spelled through "..". The last two cases are about a
    // device that isn't there: it is the same as itself by name, yet not the same as one that
    // exists.
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {stable, node1, true},
        {node1, stable, true},
        {stable, node0, false},
        {node0, node1, false},
        {node1, tree.Places().dev + "/serial/../ttyUSB1", true},
        {stable, testing::kMissingDevice, false},
        {testing::kMissingDevice, testing::kMissingDevice, true},
    };
    for (const auto& c : cases) EXPECT_EQ(SameDevice(c.a, c.b), c.same) << c.a << " and " << c.b;
}

// The README's advice: TAVREL_COMN set to the adapter's /dev/serial/by-id
// name. The tooltip describes the adapter behind the link.
TEST_F(SerialPortsTest, AComPortSetToAStableNameIsDescribedByTheAdapterBehindIt) {
    // Discovery alone would make ttyUSB0 the second port, after ttyS0. Getting ttyUSB1 therefore
    // shows that the variable was followed, and the text names the node and not the link.
    SysfsTree tree;
    tree.AddOnBoard("ttyS0", "4");
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    tree.AddUsb("ttyUSB1", 2, "Prolific", "PL2303 Serial Port");
    testing::PointPortAt(2, tree.AddStableName("usb-Prolific_PL2303-if00-port0", "ttyUSB1"));
    EXPECT_EQ(DescribePortNow("com2", tree.Places()), tree.Node("ttyUSB1") + ": Prolific PL2303 Serial Port");
}

TEST_F(SerialPortsTest, TheVariableWinsOverThePortsFoundAndIsDescribedAsSet) {
    SysfsTree tree;
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    tree.AddUsb("ttyUSB1", 2, "FTDI", "FT232R USB UART");
    tree.AddUsb("ttyACM0", 3, "", "Pico");
    const std::string stable = tree.AddStableName("usb-FTDI_A50285BI", "ttyUSB1");
    // Comes before the variables are set below, so that com1 and com2 keep their settings and com3
    // is left to discovery.
    const PortsLeftToDiscovery discovery;
    testing::PointPortAt(1, stable);
    testing::PointPortAt(2, "/dev/pts/77");
    setenv("TAVREL_COM3", "", 1);  // empty counts as not set

    // The choice keeps the link exactly as it was set; only the description goes on to the node
    // behind it.
    EXPECT_EQ(ChoosePort("com1", tree.Places()).device, stable);
    EXPECT_TRUE(ChoosePort("com1", tree.Places()).fromVariable);
    EXPECT_EQ(DescribePortNow("com1", tree.Places()), tree.Node("ttyUSB1") + ": FTDI FT232R USB UART");
    // No port in the tree matches this path, so the description gives the path and the variable it
    // came from.
    EXPECT_EQ(DescribePortNow("com2", tree.Places()), "/dev/pts/77 (set by TAVREL_COM2)");
    // The ports set by variables don't renumber the rest: ttyACM0 is third after ttyUSB0 and
    // ttyUSB1, so it is com3.
    EXPECT_EQ(ChoosePort("com3", tree.Places()).device, tree.Node("ttyACM0"));
    EXPECT_EQ(ChoosePort("com4", tree.Places()).device, "") << "only com1..com3 are ports";
}

// No PortsLeftToDiscovery is needed, as a path doesn't go through the com variables. An unknown
// path is described by itself, without a "set by" note.
TEST_F(SerialPortsTest, APathNamesItsDeviceDirectlyAndIsDescribedByDiscoveryWhereItKnowsIt) {
    SysfsTree tree;
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    const std::string node = tree.Node("ttyUSB0");
    EXPECT_EQ(ChoosePort(node, tree.Places()).device, node);
    EXPECT_FALSE(ChoosePort(node, tree.Places()).fromVariable);
    EXPECT_EQ(DescribePortNow(node, tree.Places()), node + ": FTDI FT232R USB UART");
    EXPECT_EQ(DescribePortNow("/dev/pts/77", tree.Places()), "/dev/pts/77");
    EXPECT_EQ(ChoosePort("ttyUSB0", tree.Places()).device, "") << "a bare name is no path";
}

// The same tree is asked twice, so a result kept from the first look-up would make the second
// check fail.
TEST_F(SerialPortsTest, AnAdapterPluggedInLaterIsFoundAtTheNextLookUp) {
    SysfsTree tree;
    const PortsLeftToDiscovery discovery;
    EXPECT_EQ(ChoosePort("com1", tree.Places()).device, "");
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    EXPECT_EQ(ChoosePort("com1", tree.Places()).device, tree.Node("ttyUSB0"));
}

#ifdef TAVREL_BUILD_LOCALEDIR
// Our own words for a port are in the owner's language; the maker's words an
// adapter gives stay as they are. CTest runs each case in a process of its
// own; the language goes back to English for a run of the whole program.
TEST_F(SerialPortsTest, OurDescriptionsComeInTheChosenLanguage) {
    SysfsTree tree;
    tree.AddOnBoard("ttyS0", "4");
    tree.AddUsb("ttyUSB0", 1, "", "");
    tree.AddUsb("ttyUSB1", 2, "FTDI", "FT232R USB UART");
    tree.AddOther("ttyAMA0", "uart-pl011");
    // The descriptions are made while German is chosen and checked only after the return to
    // English. A failed ASSERT leaves the test at once, so one placed before the return would
    // leave German on for later tests.
    testing::ChooseBuiltLanguage(TAVREL_BUILD_LOCALEDIR, "de_DE.UTF-8");
    const std::vector<SerialPortInfo> ports = FindSerialPorts(tree.Places());
    std::vector<std::string> descriptions;
    for (const SerialPortInfo& port : ports) descriptions.push_back(PortDescription(port));
    testing::ChooseEnglishAgain();

    const char* const expected[] = {"eingebaute serielle Schnittstelle", "USB-Seriell-Adapter", "FTDI FT232R USB UART",
                                    "serielle Schnittstelle (uart-pl011)"};
    // Guards the loop, which uses one index for the ports found, their descriptions and the
    // expected words.
    ASSERT_EQ(ports.size(), std::size(expected));
    for (std::size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(descriptions[i], expected[i]) << ports[i].device;
}
#endif

}  // namespace
}  // namespace tavrel
