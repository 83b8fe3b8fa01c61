#include "terminal/port_listing.h"

#include <initializer_list>
#include <vector>

#include "language/translate.h"
#include "words/port_words.h"
#include "words/shown_name.h"

namespace tavrel {

std::string SerialPortListing(const PortPlaces& places) {
    std::string text;
    const std::vector<SerialPortInfo> present = FindSerialPorts(places);
    for (const SerialPortInfo& port : present) {
        text += DescribeSerialPort(port);
        if (!port.stableName.empty()) text += " (" + ShownName(port.stableName) + ")";
        text += "\n";
    }
    if (present.empty()) text += NoPortPresent() + "\n";
    for (const std::string port : {"com1", "com2", "com3"}) {
        const PortChoice choice = ChoosePort(port, present);
        // TRANSLATORS: a port of the window and the device behind it, "com1: /dev/ttyS0: 16550A".
        text += !choice.device.empty() ? FillIn(Translate("%1$s: %2$s"), {port, DescribePort(port, choice, present)})
                                       : FillIn(Translate("%s: no serial port is behind it"), {port});
        text += "\n";
    }
    return text;
}

}  // namespace tavrel
