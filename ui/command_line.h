#pragma once

#include <string>
#include <vector>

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

constexpr int ExitBadUsage = 2;

// The arguments after the program's name.
CommandLineOutcome InterpretCommandLine(const std::vector<std::string>& arguments);

}  // namespace tavrel
