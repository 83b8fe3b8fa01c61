#pragma once
// Inside erase_link only: what each platform's serial_ports file supplies to
// the shared port naming rules.

#include <string>
#include <vector>

#include "erase_link/serial_ports.h"

namespace tavrel {

// The device comN stands for when TAVREL_COMN does not say: the N-th port
// found on POSIX (empty when there are fewer), COMN on Windows.
std::string SystemDeviceFor(int number, const PortPlaces& places);
std::string SystemDeviceAmong(int number, const std::vector<SerialPortInfo>& present);

}  // namespace tavrel
