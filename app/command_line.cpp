#include "app/command_line.h"

#include "app/platform_help.h"
#include "erase_link/serial_ports.h"
#include "tavrel/version.h"
#include "language/translate.h"
#include "words/shown_name.h"

namespace tavrel {
namespace {

std::string UsageLine() { return Translate("Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n"); }

// Told to whoever starts the window without a display: each way of using the
// program that needs no window is named here.
std::string WithoutADisplay() {
    return Translate("The window needs an X display; 'tavrel --erase PORT' erases from this terminal,\n"
                     "and 'tavrel --help' tells more.\n");
}

// Kept in step with the man page, docs/tavrel.1.in; the parts that differ
// between the builds come from app/posix and app/win32.
std::string HelpText() {
    const PlatformHelp platform = HelpForThisPlatform();
    return UsageLine() +
           Translate("\n"
                     "Erases User Bank 0 (\"Port 0\") of an HP49 calculator that is in Terminal mode\n"
                     "(option 4 of its no-system screen) over its serial cable. Use it only when a\n"
                     "new ROM has left the calculator unreachable in any other way.\n"
                     "\n"
                     "Without arguments, opens a window with three buttons, com1, com2 and com3:\n"
                     "click the one for the port the cable is on. For any other port, right-click\n"
                     "a button (or press the menu key or Shift+F10 on it) and choose the port in\n"
                     "the menu of the serial ports present.\n"
                     "\n") +
           Translate(platform.terminalFace) +
           FillIn(Translate("Options:\n"
                            "  --erase PORT   erase on PORT from the terminal: com1, com2 or com3 as the\n"
                            "                 buttons take them, or a device (%s)\n"
                            "  --list-ports   list the serial ports present and what com1, com2 and com3\n"
                            "                 stand for, and exit; no port is opened\n"
                            "  -h, --help     print this text and exit\n"
                            "  --version      print the version and exit\n"
                            "\n"),
                  {platform.deviceExample}) +
           Translate(platform.ports) + Translate(platform.exitStatus);
}

std::string VersionText() { return std::string("tavrel ") + TAVREL_VERSION + "\n"; }

CommandLineOutcome Print(std::string text) {
    CommandLineOutcome outcome;
    outcome.standardOutput = std::move(text);
    return outcome;
}

CommandLineOutcome BadUsage(const std::string& complaint) {
    CommandLineOutcome outcome;
    outcome.standardError = "tavrel: " + complaint + "\n" + UsageLine();
    outcome.exitStatus = ExitBadUsage;
    return outcome;
}

// --erase PORT, where PORT names one of the buttons' ports or a device.
CommandLineOutcome EraseOn(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return BadUsage(Translate("--erase needs a port: com1, com2, com3 or a device"));
    if (arguments.size() > 2) return BadUsage(FillIn(Translate("too many arguments, starting at '%s'"), {ShownName(arguments[2])}));
    const std::string& port = arguments[1];
    if (PortVariableFor(port).empty() && !NamesDeviceDirectly(port)) {
        return BadUsage(FillIn(Translate("no port '%s': give com1, com2, com3 or a device"), {ShownName(port)}));
    }
    CommandLineOutcome outcome;
    outcome.erasePort = port;
    return outcome;
}

bool IsKnownOption(const std::string& argument) {
    return argument == "--erase" || argument == "--list-ports" || argument == "--help" || argument == "-h" ||
           argument == "--version";
}

// The first argument that is written as an option ("-x", "--word") and is
// none of ours, wherever it stands: a mistyped option is named as such rather
// than taken for one argument too many. The word after --erase is its port,
// whatever it looks like.
const std::string* UnknownOption(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.size() > 1 && argument[0] == '-' && !IsKnownOption(argument)) return &argument;
        if (argument == "--erase") ++i;
    }
    return nullptr;
}

}  // namespace

CommandLineOutcome InterpretCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        CommandLineOutcome outcome;
        outcome.runWindow = true;
        return outcome;
    }
    if (const std::string* unknown = UnknownOption(arguments)) {
        return BadUsage(FillIn(Translate("unknown option '%s'"), {ShownName(*unknown)}));
    }
    const std::string& option = arguments.front();
    if (!IsKnownOption(option)) return BadUsage(FillIn(Translate("unknown argument '%s'"), {ShownName(option)}));
    if (option == "--erase") {
        return EraseOn(arguments);
    }
    if (arguments.size() > 1) {
        return BadUsage(FillIn(Translate("too many arguments, starting at '%s'"), {ShownName(arguments[1])}));
    }
    if (option == "--list-ports") {
        CommandLineOutcome outcome;
        outcome.listPorts = true;
        return outcome;
    }
    if (option == "--help" || option == "-h") {
        return Print(HelpText());
    }
    return Print(VersionText());
}

std::string CannotOpenTheDisplay(const char* displayVariable) {
    const std::string complaint =
        displayVariable == nullptr ? Translate("cannot open the display (DISPLAY is not set)")
                                   : FillIn(Translate("cannot open the display (DISPLAY is '%s')"), {ShownName(displayVariable)});
    return "tavrel: " + complaint + "\n" + WithoutADisplay();
}

}  // namespace tavrel
