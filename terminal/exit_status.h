#pragma once
// The exit statuses the program documents (--help, the man page, the
// README's table), for the command line and the terminal's faces alike.

namespace tavrel {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;        // the display cannot be reached, an answer cannot be written, anything else
constexpr int ExitBadUsage = 2;      // a command line the program does not take
constexpr int ExitPortUnusable = 3;  // --erase: the port could not be opened or configured: nothing was sent
constexpr int ExitLineFailed = 4;    // --erase: the line failed during the run: the sequence is not whole
constexpr int ExitSignalBase = 128;  // + N for a run stopped by signal N: 130 for Ctrl-C

}  // namespace tavrel
