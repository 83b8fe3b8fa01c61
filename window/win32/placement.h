#pragma once
// Where a window stands on Windows.

#include "window/box_layout.h"
#include "window/win32/windows_api.h"

namespace tavrel {

// The screen's work area: the screen less the taskbar.
Rect WorkArea();

// Moves the window to the centre of its owner, or of the work area without one.
void CentreOver(HWND window, HWND owner);

}  // namespace tavrel
