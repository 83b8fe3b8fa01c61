#pragma once
// Every error a serial port raises is built here, for both builds: the
// owner's one-line message and, under it, what went wrong and what to do.

#include <string>
#include <vector>

#include "erase_link/exception.h"
#include "erase_link/serial_ports.h"

namespace tavrel {

enum class PortStep { Open, Configure, Write };

// Why a port failed, as far as the owner can do something about it.
enum class PortTrouble {
    NoDevice,          // nothing behind the port name
    NoUart,            // a device node with no serial hardware answering behind it
    PermissionDenied,  // the device is there, but this user may not open it
    InUse,             // another program holds the port
    NotASerialPort,    // opens, or would, but is something else: a directory, a pty multiplexer
    Refused,           // any other refusal: the system's reason says it
};

// The next step differs: a device path on POSIX, Device Manager on Windows.
enum class PortSystem { Posix, Windows };

struct SystemError {
    long code = 0;  // errno or GetLastError; 0 when the system gave none
    std::string words;
};

// What the platform found out about the failure.
struct PortFacts {
    PortSystem system = PortSystem::Posix;
    std::string port;    // as the owner chose it: "com1"
    std::string device;  // what was opened or would have been; empty when none
    bool deviceFromVariable = false;
    SystemError reason;
    std::vector<SerialPortInfo> portsPresent;  // read for NoDevice and NoUart
    std::string deviceGroup;                   // PermissionDenied: the group that owns the device
    std::string holder;                        // InUse: "minicom (process 4242)"; empty when not found
};

// The facts every failure starts from: where, what the port name stood for,
// and the system's reason.
PortFacts PortFactsFor(PortSystem system, const std::string& port, const PortChoice& choice, SystemError reason);

// Exactly the owner's text: "Error: Can not open com1", "Error: Can not
// configure com1", "Error: Can not write to com1".
std::string PortErrorMessage(PortStep step, const std::string& port);

// The error, its message and its explanation.
Exception PortError(PortStep step, PortTrouble trouble, const PortFacts& facts);

}  // namespace tavrel
