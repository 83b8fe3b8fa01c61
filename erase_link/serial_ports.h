#pragma once

#include <string>
#include <vector>

namespace tavrel {

// Where a POSIX system shows its serial ports: the sysfs tree and the device
// directory. Tests pass small fixture trees; Windows reads its registry and
// has no use for either.
struct PortPlaces {
    std::string sysfs = "/sys";
    std::string dev = "/dev";
};

// One serial port present on the machine, found without opening it.
struct SerialPortInfo {
    std::string device;       // what to open: "/dev/ttyUSB0", "COM1"
    std::string stableName;   // a name that survives replugging, where one exists: "/dev/serial/by-id/usb-FTDI_..."
    // "FTDI FT232R USB UART", "on-board serial port", "Communications Port": the
    // device's or the system's own words as they come, ours in the owner's language.
    std::string description;
};

// The serial ports present, in the order com1, com2, ... take them on POSIX:
// on-board UARTs with hardware behind them by number, then USB adapters
// (ttyUSB before ttyACM, each by number), then other UARTs by name. On
// Windows: the COM ports in the registry, by number.
std::vector<SerialPortInfo> FindSerialPorts(const PortPlaces& places = {});

// One line for a port found: "/dev/ttyUSB0: FTDI FT232R USB UART".
std::string DescribeSerialPort(const SerialPortInfo& port);

// The environment variable that points a port name at a device: "TAVREL_COM1"
// for "com1"; empty for a name that is no com port.
std::string PortVariableFor(const std::string& port);

// Whether a name the owner gives on the command line names a device itself:
// a path on POSIX ("/dev/ttyUSB0", a /dev/serial/by-id/ name), a COM port on
// Windows ("COM7", or "\\.\COM12").
bool NamesDeviceDirectly(const std::string& name);

// What a port name stands for at this moment: the device in TAVREL_COMN when
// that is set and not empty, else the system's choice (the N-th port found on
// POSIX, COMN on Windows). Looked up anew at each call, so an adapter plugged
// in after start is found. A name that names a device directly stands for
// that device; any other name for nothing.
struct PortChoice {
    std::string device;      // empty when nothing is behind the name
    bool fromVariable = false;
};
PortChoice ChoosePort(const std::string& port, const PortPlaces& places = {});

// Whether two device names name the same device: "COM1" and "com1" do on
// Windows, a stable name and the node it links to on POSIX. Only looked at,
// never opened.
bool SameDevice(const std::string& a, const std::string& b);

// One line on what a port name reaches, for the button's tooltip:
// "/dev/ttyUSB0: FTDI FT232R USB UART", or that no serial port is behind it.
// A device named directly that discovery does not know is given by its name.
std::string DescribePort(const std::string& port, const PortPlaces& places = {});

}  // namespace tavrel
