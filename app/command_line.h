#pragma once

#include <string>
#include <vector>

#include "terminal/exit_status.h"

namespace tavrel {

// What the program does with its command line: either open the window, or
// print a text and end with a status, without ever touching the window system
// (so that --help works over ssh and in scripts with no display).
// With --erase or --list-ports the program answers on the terminal instead.
struct CommandLineOutcome {
    bool runWindow = false;
    std::string erasePort;  // --erase PORT: the port, as given
    bool listPorts = false;
    std::string standardOutput;
    std::string standardError;
    int exitStatus = 0;
};

// The arguments after the program's name, read by getopt_long as GNU
// programs read theirs: a long option may be cut to any prefix that names it
// alone ("--vers"); --erase takes its port as the next word or after "="
// ("--erase com1", "--erase=com1"), whatever that starts with, so a device
// whose name starts with a dash is reached ("--erase=-odd"); "--" ends the
// options, and any word after it is an operand, of which the program takes
// none. The first option or operand decides; any other is one too many.
CommandLineOutcome InterpretCommandLine(const std::vector<std::string>& arguments);

// What the program says on the standard error when it should open its window
// and there is no display to open it on: the value of DISPLAY (nullptr when
// it is not set) and what can still be done without one.
std::string CannotOpenTheDisplay(const char* displayVariable);

}  // namespace tavrel
