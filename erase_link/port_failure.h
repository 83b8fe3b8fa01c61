#pragma once
// A serial port that failed, as facts: the step, the kind of trouble and what
// was found out about it. Both builds raise it; the owner's sentences are made
// from it elsewhere, in the owner's language.

#include <optional>
#include <string>
#include <vector>

#include "erase_link/exception.h"
#include "erase_link/serial_ports.h"
#include "erase_link/system_error.h"

namespace tavrel {

enum class PortStep { Open, Configure, Write };

// Why a port failed, as far as the owner can do something about it.
enum class PortTrouble {
    NoDevice,          // nothing behind the port name
    NoUart,            // a device node with no serial hardware answering behind it
    PermissionDenied,  // the device is there, but this user may not open it
    InUse,             // another program holds the port
    NotASerialPort,    // opens, or would, but is something else: a directory, a pty multiplexer
    Refused,           // any other refusal: the reason says it
};

// The next step differs: a device path on POSIX, Device Manager on Windows.
enum class PortSystem { Posix, Windows };

// What we found where the system's own code says too little or nothing.
enum class PortCause {
    None,                        // the system's reason says it all
    MarkedForAnotherProgram,     // another program set the port for its use alone
    OpenInAnotherProgram,        // another program has the port open
    AnotherCopyOfThisProgram,    // another copy of this program holds the port
    PseudoTerminalMultiplexer,   // every opener gets a new terminal, with nothing at its far end
    NamedAsAPath,                // a path, where a serial port is named like COM7
    SettingsNotKept,             // the driver took the settings but did not keep them
    LineStalled,                 // the line stopped taking data within the send's bound
    DriverTookNothing,           // a write that took no byte and gave no error
    PortClosed,                  // a send on a line already closed
    DeviceGone,                  // the device stopped answering or went away mid-send; the reason stays the system's
    OwnTerminal,                 // the terminal this program was started from, under whatever name
    SystemConsole,               // the system's console or one of its virtual consoles
    AFolder,                     // a folder where the port should be
};

// A process found holding the port.
struct PortHolder {
    std::string program;  // its name; empty when it could not be read
    long process = 0;
};

// Who may open a device, and where this user stands with its group: what
// decides whether joining the group would help.
struct DeviceAccess {
    bool known = false;           // false when the device could not be looked at
    std::string owner;            // the owning user's name, or number where it has none
    std::string group;            // the owning group's name, or number
    unsigned mode = 0;            // the permission bits: 0660
    bool userInGroup = false;     // the group database counts this user in the group (its own group included)
    bool sessionInGroup = false;  // this process has the group now; not so until a new login after joining it
};

struct PortFacts {
    PortSystem system = PortSystem::Posix;
    std::string port;    // as the owner chose it: "com1"
    std::string device;  // what was opened or would have been; empty when none
    bool deviceFromVariable = false;
    SystemError reason;
    PortCause cause = PortCause::None;
    std::vector<SerialPortInfo> portsPresent;  // read for NoDevice, NoUart and NotASerialPort
    DeviceAccess access;                       // PermissionDenied: who may open the device
    std::optional<PortHolder> holder;          // InUse: who holds it, when found
};

// The facts every failure starts from: where, what the port name stood for,
// and the system's reason.
PortFacts PortFactsFor(PortSystem system, const std::string& port, const PortChoice& choice, SystemError reason);

// The system's message for a failure at `step`, the port in place of its
// "%s": "Error: Can not open %s", "Error: Can not configure %s", "Error: Can
// not write to %s". Written once: the wire fills it in for the message, and
// the owner's first line is looked up with it as the key.
const char* PortErrorSentence(PortStep step);

// Exactly the system's message: "Error: Can not open com1", "Error: Can not
// configure com1", "Error: Can not write to com1".
std::string PortErrorMessage(PortStep step, const std::string& port);

class PortFailure : public Exception {
public:
    PortFailure(PortStep step, PortTrouble trouble, PortFacts facts)
        : Exception(PortErrorMessage(step, facts.port)), step_(step), trouble_(trouble), facts_(std::move(facts)) {}

    PortStep Step() const { return step_; }
    PortTrouble Trouble() const { return trouble_; }
    const PortFacts& Facts() const { return facts_; }
    // Nothing at all is behind the port the owner chose, so that another
    // port present is the way on.
    bool NothingBehindPort() const { return trouble_ == PortTrouble::NoDevice; }

private:
    PortStep step_;
    PortTrouble trouble_;
    PortFacts facts_;
};

}  // namespace tavrel
