/*
 * Builds the port menu: an entry for each port found, with the one the given name leads to marked,
 * and labels made fit for a menu.
 */
#include "ui/port_menu.h"

namespace tavrel {

std::vector<PortMenuEntry> PortMenuEntries(const std::vector<SerialPortInfo>& present, const std::string& reached) {
    if (present.empty()) return {{kNoPortPresent, {}, false}};
    std::vector<PortMenuEntry> entries;
    for (const SerialPortInfo& port : present) {
        entries.push_back({DescribeSerialPort(port), port.device, !reached.empty() && SameDevice(port.device, reached)});
    }
    return entries;
}

std::string MenuLabelText(const std::string& text) {
    std::string label;
    // Doubled because a menu takes a single '&' as a shortcut mark: "A & B" becomes "A && B".
    for (char c : text) label += c == '&' ? std::string("&&") : std::string(1, c);
    return label;
}

std::vector<PortMenuEntry> PortMenuFor(const std::string& port, const PortPlaces& places) {
    return PortMenuEntries(FindSerialPorts(places), ChoosePort(port, places).device);
}

}  // namespace tavrel
