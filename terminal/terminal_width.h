#pragma once
// How wide the terminal on the standard output is, for the progress line
// that is redrawn in place: a line wider than the terminal wraps, and the
// next redraw then leaves the first part of it behind. Each platform has
// its own source file.

#include <string_view>

namespace tavrel {

// The width of the standard output's terminal or console window, in
// columns, as it is now (the owner may resize it during a run); 0 when it
// cannot be told.
int TerminalColumns();

// What, written there, erases from the cursor to the end of the screen:
// the rows a line takes once the terminal has rewrapped it narrower. Empty
// where the output takes no control sequences (a Windows console).
std::string_view EraseToEndOfScreen();

}  // namespace tavrel
