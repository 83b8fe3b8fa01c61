#include "ui/port_listing.h"

#include <initializer_list>
#include <vector>

namespace tavrel {

std::string SerialPortListing(const PortPlaces& places) {
    std::string text;
    const std::vector<SerialPortInfo> present = FindSerialPorts(places);
    for (const SerialPortInfo& port : present) {
        text += DescribeSerialPort(port);
        if (!port.stableName.empty()) text += " (" + port.stableName + ")";
        text += "\n";
    }
    if (present.empty()) text += "No serial port is present on this computer.\n";
    for (const std::string port : {"com1", "com2", "com3"}) {
        const bool behind = !ChoosePort(port, places).device.empty();
        text += port + ": " + (behind ? DescribePort(port, places) : "no serial port is behind it") + "\n";
    }
    return text;
}

}  // namespace tavrel
