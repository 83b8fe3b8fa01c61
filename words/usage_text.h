#pragma once
// What the command line is answered with, before any window exists: the
// usage line, --help, each complaint about a command line the program does
// not take, and why the window cannot open without a display.

#include <string>

namespace tavrel {

// "Usage: tavrel [--help | --version | --list-ports | --erase PORT]" and its
// line feed.
std::string UsageLine();

// The answer to --help, with this build's ports and exit statuses.
std::string HelpText();

// What is wrong with a command line.
enum class UsageFault {
    EraseWithoutPort,  // --erase with nothing after it
    TooManyArguments,  // an argument beyond those the first one takes
    NoSuchPort,        // --erase with a word that is neither com1..com3 nor a device
    UnknownOption,     // written as an option ("-x", "--word"), and none of ours
    UnknownArgument,   // a first argument that is no option
};

// The complaint about `argument` (the one it names; none for
// EraseWithoutPort), without "tavrel: " and the usage line after it:
// "unknown option '--eras'".
std::string UsageComplaint(UsageFault fault, const std::string& argument = {});

// That the window cannot open with no display, DISPLAY being
// `displayVariable` (nullptr when it is not set), and what works without one:
// lines that each end with a line feed, the first without "tavrel: ".
std::string NoDisplayText(const char* displayVariable);

}  // namespace tavrel
