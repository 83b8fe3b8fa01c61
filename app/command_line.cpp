#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <optional>

#include "erase_link/serial_ports.h"
#include "tavrel/version.h"
#include "words/error_text.h"
#include "words/usage_text.h"

namespace tavrel {
namespace {

// What getopt_long returns for each option; -h is --help's short form.
enum Option : int { kHelp = 'h', kErase = 256, kListPorts, kVersion };
// What it returns for an operand, in the order the words are written.
constexpr int kOperand = 1;

constexpr option kLongOptions[] = {
    {"erase", required_argument, nullptr, kErase},
    {"list-ports", no_argument, nullptr, kListPorts},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// "-": every word comes back in the order written, an operand too, so that
// the first word decides what the program does and a later one is named as
// one too many, the same whatever POSIXLY_CORRECT says. ":": a missing
// value is told from an unknown option.
constexpr const char* kShortOptions = "-:h";

// One thing written on the command line: an option with its value, or an
// operand (a word that is no option, or any word after "--").
struct Found {
    int code;           // an Option, or kOperand
    std::string word;   // the word it is written in: "--vers", "--erase=com1", "-h", "com1"
    std::string value;  // --erase's port
    bool valueMissing = false;
};

// A word getopt_long does not take, as the complaint that names it.
struct Refusal {
    UsageFault fault;
    std::string argument;
};

// The command line as getopt_long reads it, or the first word it does not
// take, wherever that stands: a mistyped option is named as such rather than
// taken for an argument too many.
struct Reading {
    std::vector<Found> found;
    std::optional<Refusal> refusal;
};

std::optional<std::string> LongName(int code) {
    for (const option& known : kLongOptions) {
        if (known.name != nullptr && known.val == code) return std::string("--") + known.name;
    }
    return std::nullopt;
}

Reading Read(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"tavrel"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    Reading reading;
    // The program's own words say what is wrong, in the owner's language;
    // getopt_long's would say it twice, in English.
    opterr = 0;
    // A fresh start, in glibc and in mingw-w64 alike: the line may be read
    // more than once in a process (the tests read many).
    optind = 0;
    for (;;) {
        // Where the word getopt_long is about to read stands; optind is 0
        // only before the first word, the one after the program's name.
        const auto at = static_cast<std::size_t>(std::max(optind, 1));
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
        if (code == -1) break;
        const std::string& word = words[at];
        if (code == '?' || code == ':') {
            // optopt names the option when it is ours and only its value is
            // wrong; otherwise the option is unknown. (glibc returns '?' for
            // a value given to an option that takes none, mingw-w64 ':'.)
            if (optopt == kErase) {
                reading.found.push_back({kErase, word, {}, true});
                continue;
            }
            if (const std::optional<std::string> name = LongName(optopt)) {
                reading.refusal = Refusal{UsageFault::UnwantedValue, *name};
            } else {
                reading.refusal = Refusal{UsageFault::UnknownOption, word};
            }
            return reading;
        }
        reading.found.push_back({code, word, code == kErase ? optarg : ""});
    }
    for (int i = optind; i < argc; ++i) reading.found.push_back({kOperand, words[static_cast<std::size_t>(i)], ""});
    return reading;
}

AboutTheProgram ThisProgram() {
    return {TAVREL_VERSION, TAVREL_COPYRIGHT, TAVREL_LICENSE, TAVREL_LICENSE_URL, TAVREL_HOME_PAGE};
}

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
CommandLineOutcome EraseOn(const std::string& port) {
    if (PortVariableFor(port).empty() && !NamesDeviceDirectly(port)) {
        return BadUsage(UsageComplaint(UsageFault::NoSuchPort, port));
    }
    CommandLineOutcome outcome;
    outcome.erasePort = port;
    return outcome;
}

}  // namespace

CommandLineOutcome InterpretCommandLine(const std::vector<std::string>& arguments) {
    const Reading reading = Read(arguments);
    if (reading.refusal) return BadUsage(UsageComplaint(reading.refusal->fault, reading.refusal->argument));
    if (reading.found.empty()) {
        CommandLineOutcome outcome;
        outcome.runWindow = true;
        return outcome;
    }
    const Found& first = reading.found.front();
    if (first.code == kOperand) return BadUsage(UsageComplaint(UsageFault::UnknownArgument, first.word));
    if (first.valueMissing) return BadUsage(UsageComplaint(UsageFault::EraseWithoutPort));
    if (reading.found.size() > 1) {
        return BadUsage(UsageComplaint(UsageFault::TooManyArguments, reading.found[1].word));
    }
    if (first.code == kErase) return EraseOn(first.value);
    if (first.code == kListPorts) {
        CommandLineOutcome outcome;
        outcome.listPorts = true;
        return outcome;
    }
    if (first.code == kHelp) return Print(HelpText(ThisProgram()));
    return Print(VersionText(ThisProgram()));
}

std::string CannotOpenTheDisplay(const char* displayVariable) { return ProgramsLine(NoDisplayText(displayVariable)); }

}  // namespace tavrel
