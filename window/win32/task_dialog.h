#pragma once
// The error box that offers ports on the Win32 API: a task dialog with a
// button per port beside OK, since MessageBoxA has only its fixed sets.

#include <string>
#include <vector>

#include "window/win32/windows_api.h"

namespace tavrel {

// Modal over the owner, with the error sign and OK as the default button;
// returns the index of the port button pressed, or -1 for OK, Escape or
// closing. Where task dialogs are missing, a plain error box with OK.
int ShowWin32PortOfferBox(HWND owner, const std::string& text, const std::string& caption,
                          const std::vector<std::string>& offered);

}  // namespace tavrel
