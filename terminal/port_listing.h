#pragma once

#include <string>

#include "erase_link/serial_ports.h"

namespace tavrel {

// The answer to --list-ports, found without opening any port: the serial
// ports present, one a line ("/dev/ttyUSB0: FTDI FT232R USB UART", with its
// stable name in brackets where it has one), or a line saying there is none;
// then a line each on what com1, com2 and com3 stand for right now.
std::string SerialPortListing(const PortPlaces& places = {});

}  // namespace tavrel
