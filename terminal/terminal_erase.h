#pragma once

#include <ostream>
#include <string>

#include "terminal/exit_status.h"

namespace tavrel {

struct TerminalOutput {
    std::ostream& out;
    std::ostream& err;
    // A terminal gets one progress line redrawn in place, fitted to its
    // width at each redraw; a file or a pipe, or a terminal too narrow for
    // the line, plain lines at the steps, with no control characters.
    bool outIsTerminal = false;
};

// The erase sequence on the port, told on a terminal instead of a window: no
// display is opened. Says first what runs where, shows the run's progress,
// and ends with the notice as a line; nothing waits for a key. Ctrl-C,
// SIGTERM or SIGHUP before the last packet stop the run as Cancel does;
// after it, the countdown goes on to its end. Errors go to `err` with the
// texts the error box shows. Returns the exit status.
int EraseFromTerminal(const std::string& port, const TerminalOutput& output);

}  // namespace tavrel
