/*
 * Asks the terminal on standard output about its size.
 */
#include "terminal/terminal_width.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace tavrel {

int TerminalColumns() {
    winsize size{};
    // Fails on a file or pipe; 0 means unknown.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

std::string_view EraseToEndOfScreen() { return "\033[J"; }

}  // namespace tavrel
