#pragma once

namespace tavrel {

// Whether the window system the window is drawn by can be reached, asked
// before the application object starts it: the toolkit's own failure ends the
// program with a bare message that tells the owner nothing. Each platform has
// its own source file.
bool DisplayCanBeOpened();

}  // namespace tavrel
