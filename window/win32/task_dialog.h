#pragma once
// The boxes MessageBoxA cannot make, as task dialogs: the error box that
// offers ports (a button per port beside OK), and the question whose Escape
// answers No and which can be taken down when it no longer holds.

#include <functional>
#include <string>
#include <vector>

#include "window/application.h"
#include "window/win32/windows_api.h"

namespace tavrel {

// Modal over the owner, with the error sign and OK as the default button;
// returns the index of the port button pressed, or -1 for OK, Escape or
// closing. Where task dialogs are missing, a plain error box with OK.
// `letGo` is asked every little while; once true the box closes as by Escape.
int ShowWin32PortOfferBox(HWND owner, const std::string& text, const std::string& caption,
                          const std::vector<std::string>& offered, const std::function<bool()>& letGo);

// A Yes/No question over the owner, No the default when `noFirst`; Escape
// and the close button answer No. Returns Yes or No, or TApplication's
// kNoAnswer when `letGo` turned true first. Where task dialogs are missing,
// MessageBoxA.
BoxAnswer ShowWin32Question(HWND owner, const std::string& text, const std::string& caption, bool noFirst,
                      const std::function<bool()>& letGo);

}  // namespace tavrel
