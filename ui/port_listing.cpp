/*
 * Builds the text that lists the serial ports found and then what com1, com2 and com3 each lead
 * to, both looked up in the same places.
 */
#include "ui/port_listing.h"

#include <initializer_list>
#include <vector>

#include "language/translate.h"

namespace tavrel {

std::string SerialPortListing(const PortPlaces& places) {
    std::string text;
    const std::vector<SerialPortInfo> present = FindSerialPorts(places);
    for (const SerialPortInfo& port : present) {
        text += DescribeSerialPort(port);
        if (!port.stableName.empty()) text += " (" + port.stableName + ")";
        text += "\n";
    }
    if (present.empty()) text += Translate("No serial port is present on this computer.") + "\n";
    // These three lines follow even when no port was found. An empty device from ChoosePort is
    // what marks a name with nothing behind it.
    for (const std::string port : {"com1", "com2", "com3"}) {
        const bool behind = !ChoosePort(port, places).device.empty();
        // TRANSLATORS: a port of the window and the device behind it, "com1: /dev/ttyS0: 16550A".
        text += behind ? FillIn(Translate("%1$s: %2$s"), {port, DescribePort(port, places)})
                       : FillIn(Translate("%s: no serial port is behind it"), {port});
        text += "\n";
    }
    return text;
}

}  // namespace tavrel
