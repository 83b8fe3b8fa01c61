// The port naming rules both builds share; the platform files find the ports.
#include "erase_link/serial_ports.h"

#include <algorithm>
#include <cstdlib>

#include "erase_link/serial_ports_platform.h"
#include "language/translate.h"

namespace tavrel {
namespace {

// 1 to 3 for "com1" to "com3", the three the window offers; 0 otherwise.
int PortNumber(const std::string& port) {
    if (port.size() != 4 || port.compare(0, 3, "com") != 0 || port[3] < '1' || port[3] > '3') return 0;
    return port[3] - '0';
}

}  // namespace

std::string PortVariableFor(const std::string& port) {
    const int number = PortNumber(port);
    return number == 0 ? std::string() : "TAVREL_COM" + std::to_string(number);
}

PortChoice ChoosePort(const std::string& port, const PortPlaces& places) {
    const int number = PortNumber(port);
    if (number == 0) return NamesDeviceDirectly(port) ? PortChoice{port, false} : PortChoice{};
    const char* configured = std::getenv(PortVariableFor(port).c_str());
    if (configured != nullptr && *configured != '\0') return {configured, true};
    return {SystemDeviceFor(number, places), false};
}

std::string DescribeSerialPort(const SerialPortInfo& port) {
    // TRANSLATORS: a device and what it is, "/dev/ttyS0: on-board serial port".
    return FillIn(Translate("%1$s: %2$s"), {port.device, port.description});
}

std::string DescribePort(const std::string& port, const PortPlaces& places) {
    const PortChoice choice = ChoosePort(port, places);
    if (choice.device.empty()) return FillIn(Translate("No serial port is behind %s."), {port});
    const std::vector<SerialPortInfo> present = FindSerialPorts(places);
    const auto found = std::find_if(present.begin(), present.end(),
                                    [&](const SerialPortInfo& p) { return SameDevice(p.device, choice.device); });
    if (found != present.end()) return DescribeSerialPort(*found);
    if (choice.fromVariable) return FillIn(Translate("%1$s (set by %2$s)"), {choice.device, PortVariableFor(port)});
    if (PortNumber(port) == 0) return choice.device;
    return FillIn(Translate("No serial port is behind %1$s: this computer has no %2$s."), {port, choice.device});
}

}  // namespace tavrel
