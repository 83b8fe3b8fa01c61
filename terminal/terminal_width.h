#pragma once
// How wide the terminal on the standard output is, for the progress line
// that is redrawn in place: a line wider than the terminal wraps, and the
// next redraw then leaves the first part of it behind. Each platform has
// its own source file.

namespace tavrel {

// The width of the standard output's terminal or console window, in
// columns, as it is now (the owner may resize it during a run); 0 when it
// cannot be told.
int TerminalColumns();

}  // namespace tavrel
