/*
 * Turns the serial ports found at the moment of the call into menu lines, a short list of devices
 * to offer, and label text with its ampersands escaped.
 */
#include "window/port_menu.h"

#include "words/port_words.h"

namespace tavrel {

std::vector<PortMenuEntry> PortMenuEntries(const std::vector<SerialPortInfo>& present, const std::string& reached) {
    if (present.empty()) return {{NoPortPresent(), {}, false}};
    std::vector<PortMenuEntry> entries;
    for (const SerialPortInfo& port : present) {
        // An empty `reached` marks no line, so SameDevice is asked only when there is a device to
        // compare with.
        entries.push_back({DescribeSerialPort(port), port.device, !reached.empty() && SameDevice(port.device, reached)});
    }
    return entries;
}

std::vector<std::string> PortsToOffer(const std::vector<SerialPortInfo>& present) {
    constexpr std::size_t kMostOffered = 3;
    std::vector<std::string> devices;
    for (std::size_t i = 0; i < present.size() && i < kMostOffered; ++i) devices.push_back(present[i].device);
    return devices;
}

std::string MenuLabelText(const std::string& text) {
    std::string label;
    for (char c : text) label += c == '&' ? std::string("&&") : std::string(1, c);
    return label;
}

std::vector<PortMenuEntry> PortMenuFor(const std::string& port, const PortPlaces& places) {
    const std::vector<SerialPortInfo> present = FindSerialPorts(places);
    // The list the choice was made from is also the list shown, so a port plugged in between
    // cannot make them disagree.
    return PortMenuEntries(present, ChoosePort(port, present).device);
}

}  // namespace tavrel
