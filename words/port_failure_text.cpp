#include "words/port_failure_text.h"

#include "language/character_set.h"
#include "language/translate.h"
#include "words/port_words.h"
#include "words/shown_name.h"

namespace tavrel {
namespace {

// Each text is a whole sentence of its own, so that every language can word
// it as it must; the values go into its placeholders.

// Why comN is missing: it is the N-th port found, and fewer are present.
struct MissingPortSentence {
    int number;
    std::size_t present;
    const char* text;
};
constexpr MissingPortSentence kMissingPort[] = {
    {1, 0, ForTranslation("No serial port is behind %s: it is the first serial port found, and this computer has none.")},
    {2, 0, ForTranslation("No serial port is behind %s: it is the second serial port found, and this computer has none.")},
    {2, 1, ForTranslation("No serial port is behind %s: it is the second serial port found, and this computer has only one.")},
    {3, 0, ForTranslation("No serial port is behind %s: it is the third serial port found, and this computer has none.")},
    {3, 1, ForTranslation("No serial port is behind %s: it is the third serial port found, and this computer has only one.")},
    {3, 2, ForTranslation("No serial port is behind %s: it is the third serial port found, and this computer has only two.")},
};

std::string MissingPortCause(const std::string& port, std::size_t present) {
    for (const MissingPortSentence& sentence : kMissingPort) {
        if (sentence.number == PortNumber(port) && sentence.present == present) {
            return FillIn(Translate(sentence.text), {port});
        }
    }
    return FillIn(TranslatePlural("No serial port is behind %1$s: it is the chosen serial port found, and this computer "
                                  "has only %2$s.",
                                  "No serial port is behind %1$s: it is the chosen serial port found, and this computer "
                                  "has only %2$s.",
                                  present),
                  {port, std::to_string(present)});
}

std::string PortList(const std::vector<SerialPortInfo>& ports) {
    if (ports.empty()) return NoPortPresent();
    std::string list = Translate("Serial ports present:");
    for (const SerialPortInfo& p : ports) list += "\n    " + DescribeSerialPort(p);
    return list;
}

// A device to suggest in TAVREL_COMN: the first port present by its stable
// name, else a typical USB adapter.
std::string ExampleDevice(const PortFacts& facts) {
    if (facts.system == PortSystem::Windows) {
        // COM1..COM3 are the buttons' own: suggest a port beyond them.
        for (const SerialPortInfo& p : facts.portsPresent) {
            if (ComPortNumber(p.device) > 3) return ShownName(p.device);
        }
        return "COM7";
    }
    if (facts.portsPresent.empty()) return "/dev/ttyUSB0";
    const SerialPortInfo& first = facts.portsPresent.front();
    return ShownName(first.stableName.empty() ? first.device : first.stableName);
}

// A device named on the command line rather than through com1..com3.
bool NamedDirectly(const PortFacts& facts) { return PortVariableFor(facts.port).empty(); }

// The port is the device itself (named on the command line or chosen in the
// port menu): a sentence says it once, not as "/dev/ttyUSB1 (/dev/ttyUSB1)".
bool PortIsTheDevice(const PortFacts& facts) { return facts.port == facts.device; }

std::string HowToReachAPort(const PortFacts& facts) {
    if (NamedDirectly(facts)) return Translate("Name one of the serial ports present, or plug in the adapter and try again.");
    // A Windows owner starts Tavrel from the Start menu, where no variable
    // can be set: what they can do is in Device Manager, the window's port
    // menu, or a console.
    if (facts.system == PortSystem::Windows) {
        return FillIn(Translate("To make an adapter %1$s, give it a number from 1 to 3: Device Manager > Ports (COM & "
                                "LPT) > the adapter > Properties > Port Settings > Advanced > COM Port Number. Or use "
                                "the port as it is: in the window, right-click a button and choose it in the menu of "
                                "the ports present; in a console, run tavrel --erase %2$s."),
                      {facts.port, ExampleDevice(facts)});
    }
    const std::string setting = PortVariableFor(facts.port) + "=" + ExampleDevice(facts);
    return FillIn(Translate("com1, com2 and com3 are the serial ports found in turn, on-board ones first, then USB "
                            "adapters. Plug in a USB serial adapter, or start Tavrel with %s to use a device of your "
                            "choice."),
                  {setting});
}

std::string NoDeviceCause(const PortFacts& facts) {
    if (facts.deviceFromVariable) {
        return FillIn(Translate("No device is behind %1$s: %2$s names %3$s, which is not there."),
                      {facts.port, PortVariableFor(facts.port), facts.device});
    }
    if (NamedDirectly(facts) && !facts.device.empty()) return FillIn(Translate("This computer has no %s."), {facts.device});
    if (facts.device.empty()) return MissingPortCause(facts.port, facts.portsPresent.size());
    return FillIn(Translate("No serial port is behind %1$s: this computer has no %2$s."), {facts.port, facts.device});
}

// A mode as ls shows it and as chmod takes it: "620 (rw--w----)".
std::string ModeWords(unsigned mode) {
    std::string words = std::to_string((mode >> 6) & 7) + std::to_string((mode >> 3) & 7) + std::to_string(mode & 7);
    words += " (";
    for (int shift = 6; shift >= 0; shift -= 3) {
        words += (mode >> shift) & 4 ? 'r' : '-';
        words += (mode >> shift) & 2 ? 'w' : '-';
        words += (mode >> shift) & 1 ? 'x' : '-';
    }
    return words + ")";
}

// What would let the owner in: only what helps. Joining the group helps
// only where the group may read and write the device and is not root's; a
// group joined counts only from the next login; where the mode lets this
// session in already, the bar is elsewhere.
std::string PermissionCause(const PortFacts& facts) {
    // Windows says no more than "access denied", which the serial driver
    // also says of a port another program has open.
    if (facts.system == PortSystem::Windows) {
        return FillIn(Translate("Windows would not let this program open %s: another program may have it open, or "
                                "this user may not use it. Close any program that uses the port, or wait until it is "
                                "done, then try again; if none does, ask the administrator to give you access."),
                      {facts.device});
    }
    const DeviceAccess& access = facts.access;
    if (!access.known) {
        return FillIn(Translate("You may not open %s, and who may could not be found out. Ask the administrator to "
                                "give you access."),
                      {facts.device});
    }
    constexpr unsigned kGroupReadWrite = 060, kOthersReadWrite = 006;
    const bool groupMay = (access.mode & kGroupReadWrite) == kGroupReadWrite;
    if ((access.mode & kOthersReadWrite) == kOthersReadWrite || (groupMay && access.sessionInGroup)) {
        return FillIn(Translate("You may not open %1$s (owner %2$s, group %3$s, mode %4$s), though its mode lets you: "
                                "something else keeps you out, such as an access control list or a security policy. "
                                "Ask the administrator to give you access."),
                      {facts.device, access.owner, access.group, ModeWords(access.mode)});
    }
    if (access.owner == "root" && access.group == "root") {
        return FillIn(Translate("You may not open %s: only root may. Ask the administrator to give you access."),
                      {facts.device});
    }
    if (!groupMay || access.group == "root") {
        return FillIn(Translate("You may not open %1$s: it belongs to %2$s and the group %3$s, with mode %4$s, so "
                                "joining that group would not help. Ask the administrator to grant access, for "
                                "example with a udev rule."),
                      {facts.device, access.owner, access.group, ModeWords(access.mode)});
    }
    if (access.userInGroup) {
        return FillIn(Translate("You may not open %1$s: you are in its group %2$s, but this session began before you "
                                "joined it. Log out and in again, or start Tavrel with \"sg %2$s -c tavrel\"."),
                      {facts.device, access.group});
    }
    return FillIn(Translate("You may not open %1$s: it belongs to the group %2$s, and this session is not in it. Run "
                            "\"sudo adduser $USER %2$s\", then log out and in again."),
                  {facts.device, access.group});
}

// Who holds the port, as the owner reads it; empty when nobody was found.
std::string HolderWords(const PortFacts& facts) {
    // TRANSLATORS: who holds a port, after "is in use by".
    if (facts.cause == PortCause::AnotherCopyOfThisProgram) return Translate("another copy of Tavrel");
    if (!facts.holder) return {};
    const std::string process = std::to_string(facts.holder->process);
    // TRANSLATORS: a program that holds a port, after "is in use by": "minicom (process 4242)".
    if (!facts.holder->program.empty()) return FillIn(Translate("%1$s (process %2$s)"), {facts.holder->program, process});
    return FillIn(Translate("process %s"), {process});
}

// Our own words where we found more than the system's code says.
std::string CauseWords(PortCause cause) {
    switch (cause) {
        case PortCause::None: return {};
        case PortCause::MarkedForAnotherProgram: return Translate("the port is marked for another program's use alone");
        case PortCause::OpenInAnotherProgram: return Translate("another program has the port open");
        case PortCause::AnotherCopyOfThisProgram: return Translate("another copy of this program has the port open");
        case PortCause::PseudoTerminalMultiplexer:
            return Translate("it is the pseudo-terminal multiplexer, which gives every program that opens it a new "
                             "terminal with nothing at the far end");
        case PortCause::NamedAsAPath: return Translate("it is a path, and a serial port is named like COM7");
        case PortCause::SettingsNotKept: return Translate("the driver did not keep the settings");
        case PortCause::LineStalled: return Translate("the line stopped taking data");
        case PortCause::DriverTookNothing: return Translate("the driver took nothing");
        case PortCause::PortClosed: return Translate("the port is closed");
        case PortCause::DeviceGone: return Translate("the device stopped answering or went away");
        case PortCause::OwnTerminal:
            return Translate("it is the terminal this program was started from, which the calculator is not on");
        case PortCause::SystemConsole: return Translate("it is the system's console, where no calculator is plugged in");
        case PortCause::AFolder: return Translate("it is a folder");
    }
    return {};
}

// Why, in words: ours where we found the cause, else the system's in the
// language of the sentence they stand in.
std::string ReasonWords(const SystemError& reason, PortCause cause, bool inTranslatedSentence) {
    if (cause != PortCause::None) return CauseWords(cause);
    return SystemWordsIn(reason, inTranslatedSentence);
}

bool HasReason(const PortFacts& facts) {
    return facts.cause != PortCause::None || !facts.reason.words.empty() || !facts.reason.wordsInEnglish.empty();
}

// A sentence of ours that ends its values with the reason, in the sentence's
// own language.
template <class... Values>
std::string WithReason(const char* english, const PortFacts& facts, const Values&... values) {
    return FillIn(Translate(english),
                  {values..., ReasonWords(facts.reason, facts.cause, HasTranslation(english))});
}

std::string InUseCause(const PortFacts& facts) {
    const std::string holder = HolderWords(facts);
    if (PortIsTheDevice(facts)) {
        if (holder.empty()) {
            return FillIn(Translate("%s is in use by another program. Close that program, or wait until it is done, "
                                    "then try again."),
                          {facts.device});
        }
        return FillIn(Translate("%1$s is in use by %2$s. Close that program, or wait until it is done, then try "
                                "again."),
                      {facts.device, holder});
    }
    if (holder.empty()) {
        return FillIn(Translate("%1$s (%2$s) is in use by another program. Close that program, or wait until it is "
                                "done, then try again."),
                      {facts.port, facts.device});
    }
    return FillIn(Translate("%1$s (%2$s) is in use by %3$s. Close that program, or wait until it is done, then try "
                            "again."),
                  {facts.port, facts.device, holder});
}

std::string RefusedCause(PortStep step, const PortFacts& facts) {
    const bool why = HasReason(facts);
    switch (step) {
        case PortStep::Open:
            if (!why) return FillIn(Translate("The system would not open %s."), {facts.device});
            return WithReason(ForTranslation("The system would not open %1$s: %2$s."), facts, facts.device);
        case PortStep::Configure:
            if (PortIsTheDevice(facts)) {
                if (!why) {
                    return FillIn(Translate("The system would not set %s to 9600 baud, 8 data bits, no parity, one "
                                            "stop bit. Check that it is a serial port."),
                                  {facts.device});
                }
                return WithReason(ForTranslation("The system would not set %1$s to 9600 baud, 8 data bits, no parity, "
                                                 "one stop bit: %2$s. Check that it is a serial port."),
                                  facts, facts.device);
            }
            if (!why) {
                return FillIn(Translate("The system would not set %1$s to 9600 baud, 8 data bits, no parity, one stop "
                                        "bit. Check that %2$s is a serial port."),
                              {facts.device, facts.port});
            }
            return WithReason(ForTranslation("The system would not set %1$s to 9600 baud, 8 data bits, no parity, one "
                                             "stop bit: %3$s. Check that %2$s is a serial port."),
                              facts, facts.device, facts.port);
        case PortStep::Write:
            if (!why) {
                return FillIn(Translate("The bytes did not all reach %s. Check that the cable and the adapter are still "
                                        "connected, then put the calculator back in Terminal mode and try again."),
                              {facts.device});
            }
            return WithReason(ForTranslation("The bytes did not all reach %1$s: %2$s. Check that the cable and the "
                                             "adapter are still connected, then put the calculator back in Terminal "
                                             "mode and try again."),
                              facts, facts.device);
    }
    return {};
}

std::string Explanation(PortStep step, PortTrouble trouble, const PortFacts& facts) {
    switch (trouble) {
        case PortTrouble::NoDevice:
            return NoDeviceCause(facts) + "\n" + PortList(facts.portsPresent) + "\n" + HowToReachAPort(facts);
        case PortTrouble::NoUart:
            return FillIn(Translate("%s is there, but no serial port hardware answers behind it."), {facts.device}) +
                   "\n" +
                   PortList(facts.portsPresent) + "\n" + HowToReachAPort(facts);
        case PortTrouble::PermissionDenied: return PermissionCause(facts);
        case PortTrouble::InUse: return InUseCause(facts);
        case PortTrouble::NotASerialPort:
            return WithReason(ForTranslation("%1$s is not a serial port: %2$s."), facts, facts.device) + "\n" +
                   PortList(facts.portsPresent) + "\n" + HowToReachAPort(facts);
        case PortTrouble::Refused: return RefusedCause(step, facts);
    }
    return {};
}

// The names in the facts as the owner is shown them; the ports present are
// shown as each is described.
PortFacts ShownFacts(PortFacts facts, std::size_t longestName) {
    facts.port = ShownName(facts.port, longestName);
    facts.device = ShownName(facts.device, longestName);
    if (facts.holder) facts.holder->program = ShownName(facts.holder->program);
    facts.access.owner = ShownName(facts.access.owner);
    facts.access.group = ShownName(facts.access.group);
    return facts;
}

// The system's line: its reason's code, and our words for it where we found
// the cause, else its own in the line's language.
std::string SystemLineWith(const SystemError& reason, PortCause cause) {
    // What we made of the reason is said in the sentence; the line keeps the
    // system's own.
    if (cause == PortCause::DeviceGone) cause = PortCause::None;
    const std::string code = std::to_string(reason.code);
    if (cause == PortCause::None && reason.words.empty() && reason.wordsInEnglish.empty()) {
        // TRANSLATORS: the system's reason where it has no words for its code.
        return FillIn(Translate("(System: error %s.)"), {code});
    }
    const char* line = ForTranslation("(System: %1$s, error %2$s.)");
    return FillIn(Translate(line), {ReasonWords(reason, cause, HasTranslation(line)), code});
}

std::string SystemLineOf(const PortFacts& facts) {
    if (facts.reason.code == 0) return {};
    return "\n" + SystemLineWith(facts.reason, facts.cause);
}

}  // namespace

// The wire's own message is the key: the first line is the one text both
// come from, the port shown as the owner reads names.
std::string FirstLine(PortStep step, const std::string& port, std::size_t longestName) {
    return FillIn(Translate(PortErrorSentence(step)), {ShownName(port, longestName)});
}

std::string PortFailureExplanation(const PortFailure& failure, std::size_t longestName) {
    const PortFacts facts = ShownFacts(failure.Facts(), longestName);
    return Explanation(failure.Step(), failure.Trouble(), facts) + SystemLineOf(facts);
}

std::string SystemLine(const SystemError& reason) { return SystemLineWith(reason, PortCause::None); }

std::string SystemWordsIn(const SystemError& reason, bool inTranslatedSentence) {
    const bool locales = !reason.words.empty() && (inTranslatedSentence || reason.wordsInEnglish.empty());
    return locales ? FromLocaleCharacterSet(reason.words) : reason.wordsInEnglish;
}

}  // namespace tavrel
