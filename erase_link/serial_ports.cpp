// The port naming rules both builds share; the platform files find the ports.
#include "erase_link/serial_ports.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "erase_link/serial_ports_platform.h"

namespace tavrel {
namespace {

// TAVREL_COMN when it is set and not empty, else what `systemDevice` gives
// for N; only then does it look at the ports present.
template <class SystemDevice>
PortChoice Choose(const std::string& port, SystemDevice systemDevice) {
    const int number = PortNumber(port);
    // Names outside com1 to com3 skip the environment lookup. One that names no device gives an
    // empty device, which callers must check for.
    if (number == 0) return NamesDeviceDirectly(port) ? PortChoice{port, false} : PortChoice{};
    const char* configured = std::getenv(PortVariableFor(port).c_str());
    if (configured != nullptr && *configured != '\0') return {configured, true};
    return {systemDevice(number), false};
}

}  // namespace

int PortNumber(const std::string& port) {
    // The size test comes first so that port[3] exists. Case matters here: "COM1" gives 0, though
    // ComPortNumber takes it.
    if (port.size() != 4 || port.compare(0, 3, "com") != 0 || port[3] < '1' || port[3] > '3') return 0;
    return port[3] - '0';
}

unsigned long ComPortNumber(const std::string& name) {
    // Three letters and one to five digits: the value stays within 99999, so stoul below always
    // has a digit and cannot overflow.
    if (name.size() < 4 || name.size() > 8) return 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return 0;
    }
    // stoul alone would accept "COM+7" or "COM7x". Leading zeros pass, so "COM007" gives 7, while
    // "COM0" gives the same 0 as a bad name.
    if (name.find_first_not_of("0123456789", 3) != std::string::npos) return 0;
    return std::stoul(name.substr(3));
}

std::string PortVariableFor(const std::string& port) {
    const int number = PortNumber(port);
    return number == 0 ? std::string() : "TAVREL_COM" + std::to_string(number);
}

PortChoice ChoosePort(const std::string& port, const PortPlaces& places) {
    return Choose(port, [&](int number) { return SystemDeviceFor(number, places); });
}

PortChoice ChoosePort(const std::string& port, const std::vector<SerialPortInfo>& present) {
    return Choose(port, [&](int number) { return SystemDeviceAmong(number, present); });
}

const SerialPortInfo* PortPresentAs(const std::string& device, const std::vector<SerialPortInfo>& present) {
    // ChoosePort's empty device matches no port, so SameDevice is not asked.
    if (device.empty()) return nullptr;
    const auto found = std::find_if(present.begin(), present.end(),
                                    [&](const SerialPortInfo& p) { return SameDevice(p.device, device); });
    // The first match wins. The pointer leads into `present` and lasts only while that vector
    // lives unchanged.
    return found != present.end() ? &*found : nullptr;
}

}  // namespace tavrel
