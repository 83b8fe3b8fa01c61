#include "terminal/terminal_width.h"

#include <windows.h>

namespace tavrel {

// The console's visible window, which is what a line must fit: its screen
// buffer may be wider and scroll sideways.
int TerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// The console shows control sequences as text unless asked otherwise, which
// Windows before 10 cannot be.
std::string_view EraseToEndOfScreen() { return {}; }

}  // namespace tavrel
