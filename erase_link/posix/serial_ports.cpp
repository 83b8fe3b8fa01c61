// Serial ports found from sysfs, without opening any device: opening a port
// can raise its modem lines or block, and /dev/ttyS0 may be the console.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <tuple>

#include "erase_link/serial_ports.h"
#include "erase_link/serial_ports_platform.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// A tty name split for ordering: "ttyUSB10" -> "ttyUSB", 10, so that
// ttyUSB2 comes before ttyUSB10.
struct NameKey {
    std::string stem;
    unsigned long number = 0;
};

NameKey SplitName(const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    NameKey key{name.substr(0, digits), 0};
    if (digits < name.size() && name.size() - digits < 10) key.number = std::stoul(name.substr(digits));
    return key;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

PortKind KindOf(const std::string& name) {
    if (SplitName(name).stem == "ttyS") return PortKind::OnBoard;
    if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM")) return PortKind::UsbAdapter;
    return PortKind::Other;
}

// On-board first, then USB adapters (ttyUSB before ttyACM), then the rest;
// each group by name with numbers compared as numbers.
auto OrderKey(const std::string& name) {
    const NameKey key = SplitName(name);
    const int usbRank = key.stem == "ttyUSB" ? 0 : 1;
    return std::make_tuple(static_cast<int>(KindOf(name)), KindOf(name) == PortKind::UsbAdapter ? usbRank : 0, key.stem,
                           key.number, name);
}

// One line of a sysfs attribute, without its line end; empty when absent.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// serial_core gives each UART a "type"; 0 is PORT_UNKNOWN: the 8250 driver
// registers ttyS0..ttyS31 whether or not a chip answers at their addresses.
bool HasHardwareBehind(const fs::path& ttyDir) {
    std::error_code error;
    if (!fs::exists(ttyDir / "type", error)) return true;
    return ReadAttribute(ttyDir / "type") != "0";
}

// Virtual consoles and pseudo-terminals have no device behind them in sysfs.
bool IsRealTty(const fs::path& ttyDir) {
    std::error_code error;
    return fs::is_symlink(ttyDir / "device", error) && fs::exists(ttyDir / "device", error);
}

// The /dev/serial/by-id link that leads to the node, which keeps its name
// when the adapter comes back as another ttyUSB; empty when udev made none.
std::string StableNameFor(const fs::path& node, const PortPlaces& places) {
    const fs::path byId = fs::path(places.dev) / "serial" / "by-id";
    std::error_code error;
    for (fs::directory_iterator it(byId, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_symlink(error)) continue;
        fs::path target = fs::read_symlink(it->path(), error);
        if (error) continue;
        if (target.is_relative()) target = byId / target;
        if (target.lexically_normal() == node.lexically_normal()) return it->path().string();
    }
    return {};
}

// Whether the product's name begins with the maker's, as a word: "QEMU USB
// SERIAL" by "QEMU", whatever the case of either.
bool ProductNamesItsMaker(const std::string& maker, const std::string& product) {
    if (maker.empty() || product.size() < maker.size()) return false;
    const auto sameLetter = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); };
    return std::equal(maker.begin(), maker.end(), product.begin(), sameLetter) &&
           (product.size() == maker.size() || product[maker.size()] == ' ');
}

// "FTDI FT232R USB UART"; a product that already names its maker is shown
// without the name in front of it again.
std::string MakerAndProduct(const std::string& maker, const std::string& product) {
    if (product.empty()) return maker;
    if (maker.empty() || ProductNamesItsMaker(maker, product)) return product;
    return maker + " " + product;
}

// The USB device's own strings, found by walking up from the tty's device to
// the first directory that has a USB vendor id; empty when it gives none.
std::string UsbOwnWords(const fs::path& ttyDir, const fs::path& sysfsRoot) {
    std::error_code error;
    fs::path at = fs::canonical(ttyDir / "device", error);
    const fs::path root = fs::canonical(sysfsRoot, error);
    for (; !error && at != root && at.has_relative_path() && at != at.parent_path(); at = at.parent_path()) {
        if (!fs::exists(at / "idVendor", error)) continue;
        return MakerAndProduct(ReadAttribute(at / "manufacturer"), ReadAttribute(at / "product"));
    }
    return {};
}

// The driver's name says what kind of UART it is, where sysfs tells it.
std::string DriverName(const fs::path& ttyDir) {
    std::error_code error;
    const fs::path driver = fs::canonical(ttyDir / "device" / "driver", error);
    return error ? std::string() : driver.filename().string();
}

SerialPortInfo Describe(const std::string& name, const fs::path& ttyDir, const PortPlaces& places) {
    const fs::path node = fs::path(places.dev) / name;
    SerialPortInfo port{node.string(), StableNameFor(node, places), KindOf(name), {}, {}};
    if (port.kind == PortKind::UsbAdapter) port.ownWords = UsbOwnWords(ttyDir, places.sysfs);
    if (port.kind == PortKind::Other) port.driver = DriverName(ttyDir);
    return port;
}

}  // namespace

std::vector<SerialPortInfo> FindSerialPorts(const PortPlaces& places) {
    std::vector<std::string> names;
    std::error_code error;
    const fs::path classTty = fs::path(places.sysfs) / "class" / "tty";
    for (fs::directory_iterator it(classTty, error), end; !error && it != end; it.increment(error)) {
        if (IsRealTty(it->path()) && HasHardwareBehind(it->path())) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return OrderKey(a) < OrderKey(b); });

    std::vector<SerialPortInfo> ports;
    for (const std::string& name : names) ports.push_back(Describe(name, classTty / name, places));
    return ports;
}

std::string SystemDeviceFor(int number, const PortPlaces& places) {
    return SystemDeviceAmong(number, FindSerialPorts(places));
}

std::string SystemDeviceAmong(int number, const std::vector<SerialPortInfo>& present) {
    const auto index = static_cast<std::size_t>(number - 1);
    return index < present.size() ? present[index].device : std::string();
}

// Any path: a /dev node, a by-id link, a pseudo-terminal.
bool NamesDeviceDirectly(const std::string& name) { return !name.empty() && name.front() == '/'; }

// A stable name and the node it links to are one device. Two device nodes
// are one device when they carry the same device number, followed through
// any links; std::filesystem::equivalent refuses to compare device nodes
// ("Operation not supported"). Where either cannot be looked at, the link's
// resolved target names the node. Only looked at, never opened.
bool SameDevice(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first {}, second {};
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
        if (S_ISCHR(first.st_mode) && S_ISCHR(second.st_mode)) return first.st_rdev == second.st_rdev;
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    std::error_code error;
    const fs::path resolvedA = fs::weakly_canonical(a, error);
    if (error) return false;
    const fs::path resolvedB = fs::weakly_canonical(b, error);
    return !error && resolvedA == resolvedB;
}

}  // namespace tavrel
