#pragma once
// The port menu of the main window's buttons on the Win32 API: a native
// popup menu, which has arrows, Return and Escape of its own.

#include <string>
#include <vector>

#include "window/port_menu.h"
#include "window/win32/windows_api.h"

namespace tavrel {

// Shows the menu with its top left corner at the screen point `at` and
// returns the device chosen, or nothing when it was left with Escape or a
// click beside it.
std::string ChooseFromPortMenu(HWND owner, const std::vector<PortMenuEntry>& entries, POINT at);

}  // namespace tavrel
