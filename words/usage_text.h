#pragma once
// What the command line is answered with, before any window exists: the
// usage line, --help, each complaint about a command line the program does
// not take, and why the window cannot open without a display.

#include <string>

namespace tavrel {

// What the build tells of the program, from the project's own files: the
// version, the copyright line as LICENSE states it, the licence's name and
// where its text is, and the home page, whose issues are where faults are
// reported.
struct AboutTheProgram {
    std::string version;     // "1.0.0"
    std::string copyright;   // "Copyright (c) 2026 The Tavrel developers"
    std::string licence;     // "MIT"
    std::string licenceUrl;  // "https://spdx.org/licenses/MIT.html"
    std::string homePage;    // "https://github.com/tavrel/tavrel"
};

// "Usage: tavrel [--help | --version | --list-ports | --erase PORT]" and its
// line feed.
std::string UsageLine();

// The answer to --help, with this build's ports and exit statuses, ending
// with where to report a fault and the home page.
std::string HelpText(const AboutTheProgram& about);

// The answer to --version: "tavrel 1.0.0", then the copyright and the
// licence.
std::string VersionText(const AboutTheProgram& about);

// What is wrong with a command line.
enum class UsageFault {
    EraseWithoutPort,  // --erase with nothing after it
    TooManyArguments,  // an argument beyond those the first one takes
    NoSuchPort,        // --erase with a word that is neither com1..com3 nor a device
    UnknownOption,     // written as an option ("-x", "--word"), and none of ours
    UnwantedValue,     // a value given to an option that takes none: "--help=x"
    UnknownArgument,   // a first argument that is no option
};

// The complaint about `argument` (the one it names; none for
// EraseWithoutPort; for UnwantedValue the option's whole name), without
// "tavrel: " and the usage line after it: "unknown option '--erse'".
std::string UsageComplaint(UsageFault fault, const std::string& argument = {});

// That the window cannot open with no display, DISPLAY being
// `displayVariable` (nullptr when it is not set), and what works without one:
// lines that each end with a line feed, the first without "tavrel: ".
std::string NoDisplayText(const char* displayVariable);

}  // namespace tavrel
