#include "app/command_line.h"

#include "erase_link/serial_ports.h"
#include "tavrel/version.h"
#include "words/error_text.h"
#include "words/usage_text.h"

namespace tavrel {
namespace {

std::string VersionText() { return std::string("tavrel ") + TAVREL_VERSION + "\n"; }

CommandLineOutcome Print(std::string text) {
    CommandLineOutcome outcome;
    outcome.standardOutput = std::move(text);
    return outcome;
}

CommandLineOutcome BadUsage(const std::string& complaint) {
    CommandLineOutcome outcome;
    outcome.standardError = ProgramsLine(complaint) + UsageLine();
    outcome.exitStatus = ExitBadUsage;
    return outcome;
}

// --erase PORT, where PORT names one of the buttons' ports or a device.
CommandLineOutcome EraseOn(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return BadUsage(UsageComplaint(UsageFault::EraseWithoutPort));
    if (arguments.size() > 2) return BadUsage(UsageComplaint(UsageFault::TooManyArguments, arguments[2]));
    const std::string& port = arguments[1];
    if (PortVariableFor(port).empty() && !NamesDeviceDirectly(port)) {
        return BadUsage(UsageComplaint(UsageFault::NoSuchPort, port));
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
        return BadUsage(UsageComplaint(UsageFault::UnknownOption, *unknown));
    }
    const std::string& option = arguments.front();
    if (!IsKnownOption(option)) return BadUsage(UsageComplaint(UsageFault::UnknownArgument, option));
    if (option == "--erase") {
        return EraseOn(arguments);
    }
    if (arguments.size() > 1) {
        return BadUsage(UsageComplaint(UsageFault::TooManyArguments, arguments[1]));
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

std::string CannotOpenTheDisplay(const char* displayVariable) { return ProgramsLine(NoDisplayText(displayVariable)); }

}  // namespace tavrel
