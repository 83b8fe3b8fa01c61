#pragma once

namespace tavrel {

// Makes the standard output and error streams reach the console the program
// was started from, before it prints its command-line answers. A Windows GUI
// program starts without a console, so it joins its parent's; elsewhere the
// streams are already there and this does nothing. Each platform has its own
// source file.
void ConnectStandardStreamsToConsole();

}  // namespace tavrel
