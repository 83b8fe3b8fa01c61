#include "app/command_line.h"

#include "erase_link/serial_ports.h"
#include "tavrel/version.h"
#include "language/translate.h"

namespace tavrel {
namespace {

std::string UsageLine() { return Translate("Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n"); }

// Told to whoever starts the window without a display: each way of using the
// program that needs no window is named here.
std::string WithoutADisplay() {
    return Translate("The window needs an X display; 'tavrel --erase PORT' erases from this terminal,\n"
                     "and 'tavrel --help' tells more.\n");
}

// Kept in step with the man page, docs/tavrel.1.in.
std::string HelpText() {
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
                     "\n"
                     "With --erase, erases from this terminal instead, with no window and no\n"
                     "display: it says what runs where, shows the progress and ends with the\n"
                     "notice. Ctrl-C (or SIGTERM) before the last packet stops the run: nothing\n"
                     "more is sent and the port is released. After it, the countdown runs on.\n"
                     "\n"
                     "Options:\n"
                     "  --erase PORT   erase on PORT from the terminal: com1, com2 or com3 as the\n"
                     "                 buttons take them, or a device (/dev/ttyUSB0, COM7)\n"
                     "  --list-ports   list the serial ports present and what com1, com2 and com3\n"
                     "                 stand for, and exit; no port is opened\n"
                     "  -h, --help     print this text and exit\n"
                     "  --version      print the version and exit\n"
                     "\n"
                     "Ports:\n"
                     "  On Linux, comN opens the device named in the environment variable\n"
                     "  TAVREL_COMN (TAVREL_COM1, TAVREL_COM2, TAVREL_COM3) when it is set and not\n"
                     "  empty; otherwise the N-th serial port present: on-board UARTs that have\n"
                     "  hardware behind them, by number; then USB adapters, ttyUSB* then ttyACM*;\n"
                     "  then other UARTs.\n"
                     "  On Windows, comN is the system's COMN; TAVREL_COMN (COM7, say) overrides it.\n"
                     "\n"
                     "Exit status:\n"
                     "  0        normal end; with --erase, the whole sequence was sent\n"
                     "  1        the display cannot be opened or is lost, an answer such as this\n"
                     "           one cannot be written, or any other failure\n"
                     "  2        bad usage\n"
                     "  3        --erase: the port could not be opened or configured\n"
                     "  4        --erase: the line failed during the run\n"
                     "  128+N    ended by fatal signal N; with --erase, the run was stopped\n"
                     "           before the last packet (130 for Ctrl-C)\n");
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
    if (arguments.size() > 2) return BadUsage(FillIn(Translate("too many arguments, starting at '%s'"), {arguments[2]}));
    const std::string& port = arguments[1];
    if (PortVariableFor(port).empty() && !NamesDeviceDirectly(port)) {
        return BadUsage(FillIn(Translate("no port '%s': give com1, com2, com3 or a device"), {port}));
    }
    CommandLineOutcome outcome;
    outcome.erasePort = port;
    return outcome;
}

}  // namespace

CommandLineOutcome InterpretCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        CommandLineOutcome outcome;
        outcome.runWindow = true;
        return outcome;
    }
    const std::string& option = arguments.front();
    if (option == "--erase") {
        return EraseOn(arguments);
    }
    if (arguments.size() > 1) {
        return BadUsage(FillIn(Translate("too many arguments, starting at '%s'"), {arguments[1]}));
    }
    if (option == "--list-ports") {
        CommandLineOutcome outcome;
        outcome.listPorts = true;
        return outcome;
    }
    if (option == "--help" || option == "-h") {
        return Print(HelpText());
    }
    if (option == "--version") {
        return Print(VersionText());
    }
    return BadUsage(FillIn(Translate("unknown argument '%s'"), {option}));
}

std::string CannotOpenTheDisplay(const char* displayVariable) {
    const std::string complaint =
        displayVariable == nullptr ? Translate("cannot open the display (DISPLAY is not set)")
                                   : FillIn(Translate("cannot open the display (DISPLAY is '%s')"), {displayVariable});
    return "tavrel: " + complaint + "\n" + WithoutADisplay();
}

}  // namespace tavrel
