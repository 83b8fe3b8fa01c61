#include "words/port_words.h"

#include <initializer_list>

#include "language/translate.h"
#include "words/shown_name.h"

namespace tavrel {

std::string PortDescription(const SerialPortInfo& port) {
    // The maker's words, or Windows' (already in the owner's language), stay as they come.
    if (!port.ownWords.empty()) return ShownName(port.ownWords);
    switch (port.kind) {
        // TRANSLATORS: a serial port built into the computer, "/dev/ttyS0: on-board serial port".
        case PortKind::OnBoard: return Translate("on-board serial port");
        // TRANSLATORS: how a port is described after its device in the lists of ports, "/dev/ttyUSB0: USB serial adapter".
        case PortKind::UsbAdapter: return Translate("USB serial adapter");
        case PortKind::Other: break;
    }
    // TRANSLATORS: a port the system tells nothing more of, "/dev/ttyAMA0: serial port".
    if (port.driver.empty()) return Translate("serial port");
    // TRANSLATORS: %s is the name of the port's driver in the system, "serial port (uart-pl011)".
    return FillIn(Translate("serial port (%s)"), {ShownName(port.driver)});
}

std::string DescribeSerialPort(const SerialPortInfo& port) {
    // TRANSLATORS: a device and what it is, "/dev/ttyS0: on-board serial port".
    return FillIn(Translate("%1$s: %2$s"), {ShownName(port.device), PortDescription(port)});
}

std::string DescribePort(const std::string& port, const PortChoice& choice, const std::vector<SerialPortInfo>& present) {
    if (choice.device.empty()) return FillIn(Translate("No serial port is behind %s."), {ShownName(port)});
    if (const SerialPortInfo* found = PortPresentAs(choice.device, present)) return DescribeSerialPort(*found);
    const std::string device = ShownName(choice.device);
    if (choice.fromVariable) return FillIn(Translate("%1$s (set by %2$s)"), {device, PortVariableFor(port)});
    if (PortNumber(port) == 0) return device;
    return FillIn(Translate("No serial port is behind %1$s: this computer has no %2$s."), {port, device});
}

std::string DescribePortNow(const std::string& port, const PortPlaces& places) {
    const std::vector<SerialPortInfo> present = FindSerialPorts(places);
    return DescribePort(port, ChoosePort(port, present), present);
}

std::string NoPortPresent() { return Translate("No serial port is present on this computer."); }

std::string PortListing(const std::vector<SerialPortInfo>& present) {
    std::string text;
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
