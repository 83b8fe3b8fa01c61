#pragma once

namespace tavrel {

// Makes the standard output and error streams reach the console the program
// was started from, before it prints its command-line answers. A Windows GUI
// program starts without a console, so it joins its parent's; elsewhere the
// streams are already there and this does nothing. Each platform has its own
// source file.
void ConnectStandardStreamsToConsole();

// Whether the standard output is a terminal or console a person reads, where
// a line may be redrawn in place, rather than a file or a pipe.
bool StandardOutputIsTerminal();

}  // namespace tavrel
