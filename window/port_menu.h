#pragma once
// The port menu of the main window's buttons, as data both builds draw: the
// serial ports present, looked up when the menu opens.

#include <string>
#include <vector>

#include "erase_link/serial_ports.h"

namespace tavrel {

// One line of the menu.
struct PortMenuEntry {
    std::string label;   // "/dev/ttyUSB0: FTDI FT232R USB UART", "COM5: USB Serial Port"
    std::string device;  // what a run opens when the line is chosen; empty for a line that cannot be chosen
    bool marked = false; // the port the button reaches now
};

// The lines for the ports present, in the order discovery gives them, the
// one that is the same device as `reached` marked; one line that cannot be
// chosen when there is none.
std::vector<PortMenuEntry> PortMenuEntries(const std::vector<SerialPortInfo>& present, const std::string& reached);

// The menu of the button for `port` ("com1"), looked up now, without opening
// any port.
std::vector<PortMenuEntry> PortMenuFor(const std::string& port, const PortPlaces& places = {});

// A line of the menu as both toolkits want it: they read "&" as the mark of
// the letter that picks the line, so a "&" of the text is doubled.
std::string MenuLabelText(const std::string& text);

// The devices the error box offers when nothing is behind the port clicked:
// the first three ports present, in discovery's order (each button worded
// by EraseOnButton).
std::vector<std::string> PortsToOffer(const std::vector<SerialPortInfo>& present);

}  // namespace tavrel
