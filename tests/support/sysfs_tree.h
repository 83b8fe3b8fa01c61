#pragma once
// A small sysfs and /dev tree in a temporary directory, laid out as Linux
// lays out its ttys, for finding ports without the machine's own. Its device
// nodes are character devices that lead to no hardware.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "erase_link/serial_ports.h"

namespace tavrel::testing {

class SysfsTree {
public:
    SysfsTree() {
        std::string pattern = std::filesystem::temp_directory_path() / "tavrel-sysfs-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "sys" / "class" / "tty");
        std::filesystem::create_directories(root_ / "dev");
    }
    ~SysfsTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    SysfsTree(const SysfsTree&) = delete;
    SysfsTree& operator=(const SysfsTree&) = delete;

    PortPlaces Places() const { return {(root_ / "sys").string(), (root_ / "dev").string()}; }
    std::string Node(const std::string& name) const { return (root_ / "dev" / name).string(); }

    // A virtual console or pty master: no device behind it.
    void AddVirtual(const std::string& name) { AddTty("virtual/tty/" + name, name); }

    // An 8250 port; uartType "0" means no chip answered at its address.
    void AddOnBoard(const std::string& name, const std::string& uartType) {
        const std::string dir = "platform/serial8250/tty/" + name;
        AddTty(dir, name);
        Write(dir + "/type", uartType);
        Link(dir + "/device", "../../../serial8250");
        MakeDriver("platform/serial8250", "serial8250");
    }

    // A USB adapter: ttyUSB sits one level below the interface, ttyACM on it.
    void AddUsb(const std::string& name, int busPort, const std::string& manufacturer, const std::string& product) {
        const std::string usbDevice = "pci0000:00/usb1/1-" + std::to_string(busPort);
        const std::string interface = usbDevice + "/1-" + std::to_string(busPort) + ":1.0";
        Write(usbDevice + "/idVendor", "0403");
        if (!manufacturer.empty()) Write(usbDevice + "/manufacturer", manufacturer);
        if (!product.empty()) Write(usbDevice + "/product", product);
        if (name.rfind("ttyACM", 0) == 0) {
            AddTty(interface + "/tty/" + name, name);
            Link(interface + "/tty/" + name + "/device", "../../../" + interface.substr(interface.rfind('/') + 1));
        } else {
            AddTty(interface + "/" + name + "/tty/" + name, name);
            Link(interface + "/" + name + "/tty/" + name + "/device", "../../../" + name);
        }
    }

    // Another UART, an ARM board's ttyAMA say, with its driver.
    void AddOther(const std::string& name, const std::string& driver) {
        const std::string dir = "platform/fe201000.serial/tty/" + name;
        AddTty(dir, name);
        Link(dir + "/device", "../../../fe201000.serial");
        MakeDriver("platform/fe201000.serial", driver);
    }

    // A udev by-id link, relative as udev makes it.
    std::string AddStableName(const std::string& idName, const std::string& name) {
        const auto byId = root_ / "dev" / "serial" / "by-id";
        std::filesystem::create_directories(byId);
        std::filesystem::create_symlink("../../" + name, byId / idName);
        return (byId / idName).string();
    }

private:
    void AddTty(const std::string& deviceDir, const std::string& name) {
        std::filesystem::create_directories(root_ / "sys" / "devices" / deviceDir);
        const unsigned int minor = kFirstMinor + nodesMade_++;
        Write(deviceDir + "/dev", std::to_string(kMajor) + ":" + std::to_string(minor));
        std::filesystem::create_symlink(root_ / "sys" / "devices" / deviceDir, root_ / "sys" / "class" / "tty" / name);
        MakeNode(root_ / "dev" / name, minor);
    }
    // A character device node, as the system's are, so that code that looks
    // at nodes (by their device number) sees what it sees in /dev. The numbers
    // are the memory driver's with a minor it has no device for: opening one
    // fails (ENXIO) and reaches no hardware, unlike a node of a serial port.
    // Where the test may not make nodes (not root), a plain file stands in.
    static void MakeNode(const std::filesystem::path& node, unsigned int minor) {
        if (mknod(node.c_str(), S_IFCHR | 0660, makedev(kMajor, minor)) != 0) std::ofstream{node};
    }
    void MakeDriver(const std::string& deviceDir, const std::string& driver) {
        const auto driverDir = root_ / "sys" / "bus" / "platform" / "drivers" / driver;
        std::filesystem::create_directories(driverDir);
        std::error_code exists;
        std::filesystem::create_symlink(driverDir, root_ / "sys" / "devices" / deviceDir / "driver", exists);
    }
    void Write(const std::string& file, const std::string& text) {
        const auto path = root_ / "sys" / "devices" / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text << "\n";
    }
    void Link(const std::string& link, const std::string& target) {
        std::filesystem::create_symlink(target, root_ / "sys" / "devices" / link);
    }

    static constexpr unsigned int kMajor = 1;         // mem: null is 1:3, zero 1:5
    static constexpr unsigned int kFirstMinor = 200;  // far above the last minor it serves
    std::filesystem::path root_;
    unsigned int nodesMade_ = 0;
};

}  // namespace tavrel::testing
