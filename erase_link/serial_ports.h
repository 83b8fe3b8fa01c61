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

// What kind of port it is, for the words that describe it where the device
// says nothing of itself.
enum class PortKind { OnBoard, UsbAdapter, Other };

// One serial port present on the machine, found without opening it.
struct SerialPortInfo {
    std::string device;       // what to open: "/dev/ttyUSB0", "COM1"
    std::string stableName;   // a name that survives replugging, where one exists: "/dev/serial/by-id/usb-FTDI_..."
    PortKind kind = PortKind::Other;
    // The device's or the system's own words for it, as they come: "FTDI
    // FT232R USB UART", "Communications Port"; empty when it gives none.
    std::string ownWords;
    std::string driver;  // a port of another kind: its driver's name, where the system tells it
};

// The serial ports present, in the order com1, com2, ... take them on POSIX:
// on-board UARTs with hardware behind them by number, then USB adapters
// (ttyUSB before ttyACM, each by number), then other UARTs by name. On
// Windows: the COM ports in the registry, by number.
std::vector<SerialPortInfo> FindSerialPorts(const PortPlaces& places = {});

// The number of one of the window's ports: 1 to 3 for "com1" to "com3"; 0 for
// any other name.
int PortNumber(const std::string& port);

// The number of a COM port's name: 10 for "COM10" or "com10"; 0 for a name
// that is not COM followed by a number.
unsigned long ComPortNumber(const std::string& name);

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
// The same among the ports `present`, found already.
PortChoice ChoosePort(const std::string& port, const std::vector<SerialPortInfo>& present);

// The port present that is the device chosen; nothing when discovery does
// not know it (a device named directly, a pseudo-terminal).
const SerialPortInfo* PortPresentAs(const std::string& device, const std::vector<SerialPortInfo>& present);

// Whether two device names name the same device: "COM1" and "com1" do on
// Windows, a stable name and the node it links to on POSIX. Only looked at,
// never opened.
bool SameDevice(const std::string& a, const std::string& b);

}  // namespace tavrel
