/*
 * Decides from the arguments alone whether to open the window or to answer with a text, and words
 * those answers. InterpretCommandLine checks the number of arguments first and then the single
 * option, while Print and BadUsage fill the CommandLineOutcome. Nothing is written here: the
 * caller sends the texts to the streams and exits with the status.
 */
#include "ui/command_line.h"

#include "tavrel/version.h"

namespace tavrel {
namespace {

const char* const usageLine = "Usage: tavrel [--help | --version]\n";

// Told to whoever starts the window without a display: each way of using the
// program that needs no window is named here.
const char* const withoutADisplay = "The window needs an X display; 'tavrel --help' works without one.\n";

// Kept in step with the man page, docs/tavrel.1.in.
std::string HelpText() {
    return std::string(usageLine) +
           "\n"
           "Erases User Bank 0 (\"Port 0\") of an HP49 calculator that is in Terminal mode\n"
           "(option 4 of its no-system screen) over its serial cable. Use it only when a\n"
           "new ROM has left the calculator unreachable in any other way.\n"
           "\n"
           "Without arguments, opens a window with three buttons, com1, com2 and com3:\n"
           "click the one for the port the cable is on.\n"
           "\n"
           "Options:\n"
           "  -h, --help  print this text and exit\n"
           "  --version   print the version and exit\n"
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
           "  0        normal end\n"
           "  1        the display cannot be opened or is lost, or an answer such as\n"
           "           this one cannot be written\n"
           "  2        bad usage\n"
           "  128+N    ended by fatal signal N\n";
}

std::string VersionText() { return std::string("tavrel ") + TAVREL_VERSION + "\n"; }

// Leaves runWindow false and the exit status 0, so the text counts as a successful answer.
CommandLineOutcome Print(std::string text) {
    CommandLineOutcome outcome;
    outcome.standardOutput = std::move(text);
    return outcome;
}

// The complaint and the usage line go to standard error and standardOutput stays empty, so a
// script that captures the output gets no error text in it.
CommandLineOutcome BadUsage(const std::string& complaint) {
    CommandLineOutcome outcome;
    outcome.standardError = "tavrel: " + complaint + "\n" + usageLine;
    outcome.exitStatus = ExitBadUsage;
    return outcome;
}

}  // namespace

CommandLineOutcome InterpretCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        CommandLineOutcome outcome;
        outcome.runWindow = true;
        return outcome;
    }
    // Counted before any option is read, so '--help --version' is refused too, with '--version'
    // named as the first one too many.
    if (arguments.size() > 1) {
        return BadUsage("too many arguments, starting at '" + arguments[1] + "'");
    }
    // The match is exact and case-sensitive; an empty argument falls through to the last line and
    // is reported as ''.
    const std::string& option = arguments.front();
    if (option == "--help" || option == "-h") {
        return Print(HelpText());
    }
    if (option == "--version") {
        return Print(VersionText());
    }
    return BadUsage("unknown argument '" + option + "'");
}

std::string CannotOpenTheDisplay(const char* displayVariable) {
    // Null means the variable is unset and must be caught before the std::string is built, which
    // cannot take a null pointer; a variable set to nothing shows as ''.
    const std::string which = displayVariable == nullptr ? std::string("DISPLAY is not set")
                                                         : "DISPLAY is '" + std::string(displayVariable) + "'";
    return "tavrel: cannot open the display (" + which + ")\n" + withoutADisplay;
}

}  // namespace tavrel
