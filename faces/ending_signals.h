#pragma once
// POSIX only: the signals by which the owner, the session or another program
// ask a program to end, for both faces, which each take them in their own
// way: a policy of the faces, not of the wire, kept once so that the two
// agree on which they are.

#include <vector>

namespace tavrel {

// The first real-time signal is the program's own, to wake a thread that
// waits for the others; it ends nothing.
int OwnWakeSignal();

// SIGTERM, SIGINT, SIGHUP, SIGQUIT and every other signal that would end
// the program unhandled (but the faults and SIGPIPE), less any that this
// program was started with ignored: whoever started it so (`nohup`, or a
// script's job in the background for SIGINT) wants it to go on through
// them, and so it does. Read as the program loads, before any face sets
// handlers of its own.
std::vector<int> HeededEndingSignals();

}  // namespace tavrel
