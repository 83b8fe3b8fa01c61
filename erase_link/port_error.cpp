/*
 * Turns a failed step, the trouble behind it and the facts gathered into the text the owner reads.
 * PortFactsFor fills in what is common to the failures; the ports present, the device's group or
 * the holder must be added before PortError is called, since the wording is chosen from them.
 * PortError joins the one-line message with an explanation: the cause, for some troubles a list of
 * ports and advice, and last the system's own reason. No state is kept between calls.
 */
#include "erase_link/port_error.h"

namespace tavrel {
namespace {

std::string Verb(PortStep step) {
    switch (step) {
        case PortStep::Open: return "open";
        case PortStep::Configure: return "configure";
        case PortStep::Write: return "write to";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new step has no verb.
    return "use";
}

// "com2" -> "second"; the names that are no com port never get this far
// without a device, but read sensibly anyway.
std::string Ordinal(const std::string& port) {
    const std::string variable = PortVariableFor(port);
    // Relies on the variable's name ending in the port's number. The '0' avoids calling back() on
    // an empty string and leads to "chosen".
    const char digit = variable.empty() ? '0' : variable.back();
    switch (digit) {
        case '1': return "first";
        case '2': return "second";
        case '3': return "third";
    }
    return "chosen";
}

// Worded to follow "this computer has": 0 gives "none", 1 "only one", 5 "only 5".
std::string CountInWords(std::size_t count) {
    switch (count) {
        case 0: return "none";
        case 1: return "only one";
        case 2: return "only two";
    }
    return "only " + std::to_string(count);
}

// Ends without a line break, so callers add their own before the advice that follows.
std::string PortList(const std::vector<SerialPortInfo>& ports) {
    if (ports.empty()) return "No serial port is present on this computer.";
    std::string list = "Serial ports present:";
    for (const SerialPortInfo& p : ports) list += "\n    " + DescribeSerialPort(p);
    return list;
}

// A device to suggest in TAVREL_COMN: the first port present by its stable
// name, else a typical USB adapter.
std::string ExampleDevice(const PortFacts& facts) {
    if (facts.system == PortSystem::Windows) {
        // COM1..COM3 are the buttons' own: suggest a port beyond them.
        for (const SerialPortInfo& p : facts.portsPresent) {
            // The length and digit checks come first because std::stoul throws on text without a
            // number. "COM12" passes and is suggested; "COM2" is passed over.
            if (p.device.size() > 3 && p.device.find_first_not_of("0123456789", 3) == std::string::npos &&
                std::stoul(p.device.substr(3)) > 3) {
                return p.device;
            }
        }
        return "COM7";
    }
    if (facts.portsPresent.empty()) return "/dev/ttyUSB0";
    const SerialPortInfo& first = facts.portsPresent.front();
    // The plain device path stands in when the port has no stable name.
    return first.stableName.empty() ? first.device : first.stableName;
}

// A device named on the command line rather than through com1..com3.
bool NamedDirectly(const PortFacts& facts) { return PortVariableFor(facts.port).empty(); }

std::string HowToReachAPort(const PortFacts& facts) {
    // A port named directly has no variable to set, so this must return before the setting is put
    // together.
    if (NamedDirectly(facts)) return "Name one of the serial ports present, or plug in the adapter and try again.";
    const std::string variable = PortVariableFor(facts.port);
    const std::string setting = variable + "=" + ExampleDevice(facts);
    if (facts.system == PortSystem::Windows) {
        return "To make an adapter " + facts.port + ", give it a number from 1 to 3: Device Manager > Ports (COM & LPT) > "
               "the adapter > Properties > Port Settings > Advanced > COM Port Number. Or start Tavrel with " +
               setting + ".";
    }
    return "com1, com2 and com3 are the serial ports found in turn, on-board ones first, then USB adapters. Plug in "
           "a USB serial adapter, or start Tavrel with " + setting + " to use a device of your choice.";
}

// The order of the tests matters: a device set through a variable is blamed on that variable
// first, even if other causes would fit. With no device at all the port is explained by its place
// in the search: com2 with one port present is "the second serial port found, and this computer
// has only one".
std::string NoDeviceCause(const PortFacts& facts) {
    if (facts.deviceFromVariable) {
        return "No device is behind " + facts.port + ": " + PortVariableFor(facts.port) + " names " + facts.device +
               ", which is not there.";
    }
    if (NamedDirectly(facts) && !facts.device.empty()) return "This computer has no " + facts.device + ".";
    if (facts.device.empty()) {
        return "No serial port is behind " + facts.port + ": it is the " + Ordinal(facts.port) +
               " serial port found, and this computer has " + CountInWords(facts.portsPresent.size()) + ".";
    }
    return "No serial port is behind " + facts.port + ": this computer has no " + facts.device + ".";
}

std::string PermissionCause(const PortFacts& facts) {
    // The adduser advice needs a group to join, so it is given only when the device's group is
    // known and is not root.
    if (facts.deviceGroup.empty() || facts.deviceGroup == "root") {
        return "You may not open " + facts.device + ": only root may. Ask the administrator to give you access.";
    }
    return "You may not open " + facts.device + ": it belongs to the group " + facts.deviceGroup +
           ", and this session is not in it. Run \"sudo adduser $USER " + facts.deviceGroup +
           "\", then log out and in again.";
}

std::string InUseCause(const PortFacts& facts) {
    const std::string who = facts.holder.empty() ? "another program" : facts.holder;
    return facts.port + " (" + facts.device + ") is in use by " + who +
           ". Close that program, or wait until it is done, then try again.";
}

std::string RefusedCause(PortStep step, const PortFacts& facts) {
    // The reason brings its own colon, so the sentences below read whole with or without it:
    // "would not open /dev/ttyS0." or "would not open /dev/ttyS0: Input/output error."
    const std::string why = facts.reason.words.empty() ? "" : ": " + facts.reason.words;
    switch (step) {
        case PortStep::Open:
            return "The system would not open " + facts.device + why + ".";
        case PortStep::Configure:
            return "The system would not set " + facts.device + " to 9600 baud, 8 data bits, no parity, one stop bit" +
                   why + ". Check that " + facts.port + " is a serial port.";
        case PortStep::Write:
            return "The bytes did not all reach " + facts.device + why +
                   ". Check that the cable and the adapter are still connected, then put the calculator back in "
                   "Terminal mode and try again.";
    }
    return why;
}

// The step matters only for Refused; the other troubles read the same whichever step failed. The
// list of ports and the advice are added where another device is the way out: NoDevice, NoUart and
// NotASerialPort.
std::string Explanation(PortStep step, PortTrouble trouble, const PortFacts& facts) {
    switch (trouble) {
        case PortTrouble::NoDevice:
            return NoDeviceCause(facts) + "\n" + PortList(facts.portsPresent) + "\n" + HowToReachAPort(facts);
        case PortTrouble::NoUart:
            return facts.device + " is there, but no serial port hardware answers behind it.\n" +
                   PortList(facts.portsPresent) + "\n" + HowToReachAPort(facts);
        case PortTrouble::PermissionDenied: return PermissionCause(facts);
        case PortTrouble::InUse: return InUseCause(facts);
        case PortTrouble::NotASerialPort:
            return facts.device + " is not a serial port: " + facts.reason.words + ".\n" +
                   PortList(facts.portsPresent) + "\n" + HowToReachAPort(facts);
        case PortTrouble::Refused: return RefusedCause(step, facts);
    }
    return {};
}

// Starts with its own line break, so it can be appended directly and adds nothing when the code is
// 0. Code 13 with "Permission denied" gives "(System: Permission denied, error 13.)" on a new
// line.
std::string SystemLine(const PortFacts& facts) {
    if (facts.reason.code == 0) return {};
    return "\n(System: " + facts.reason.words + ", error " + std::to_string(facts.reason.code) + ".)";
}

}  // namespace

// Leaves portsPresent, deviceGroup and holder empty: the caller fills in those its trouble needs.
PortFacts PortFactsFor(PortSystem system, const std::string& port, const PortChoice& choice, SystemError reason) {
    PortFacts facts;
    facts.system = system;
    facts.port = port;
    facts.device = choice.device;
    facts.deviceFromVariable = choice.fromVariable;
    facts.reason = std::move(reason);
    return facts;
}

std::string PortErrorMessage(PortStep step, const std::string& port) { return "Error: Can not " + Verb(step) + " " + port; }

Exception PortError(PortStep step, PortTrouble trouble, const PortFacts& facts) {
    Exception error(PortErrorMessage(step, facts.port), Explanation(step, trouble, facts) + SystemLine(facts));
    if (trouble == PortTrouble::NoDevice) error.MarkNothingBehindPort();
    return error;
}

}  // namespace tavrel
