#pragma once
// How the owner reads of the serial ports: what each is, and what a port
// name reaches.

#include <string>
#include <vector>

#include "erase_link/serial_ports.h"

namespace tavrel {

// What a port present is: the device's or the system's own words where it
// gives them, else ours ("on-board serial port", "USB serial adapter").
std::string PortDescription(const SerialPortInfo& port);

// One line for a port found: "/dev/ttyUSB0: FTDI FT232R USB UART".
std::string DescribeSerialPort(const SerialPortInfo& port);

// One line on what the port name reaches through `choice`, among the ports
// `present`: "/dev/ttyUSB0: FTDI FT232R USB UART", or that no serial port is
// behind it. A device that discovery does not know is given by its name.
std::string DescribePort(const std::string& port, const PortChoice& choice, const std::vector<SerialPortInfo>& present);

// The same for the port as it stands now, the ports looked up once for it:
// a button's tooltip.
std::string DescribePortNow(const std::string& port, const PortPlaces& places = {});

// That the computer has no serial port at all.
std::string NoPortPresent();

// The answer to --list-ports: the ports `present`, one a line
// ("/dev/ttyUSB0: FTDI FT232R USB UART", with its stable name in brackets
// where it has one), or a line saying there is none; then a line each on
// what com1, com2 and com3 stand for among them.
std::string PortListing(const std::vector<SerialPortInfo>& present);

}  // namespace tavrel
