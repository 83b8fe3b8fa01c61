#pragma once
// Where a window stands on Windows.

#include "window/box_layout.h"
#include "window/win32/windows_api.h"

namespace tavrel {

// The screen's work area: the screen less the taskbar.
Rect WorkArea();

// Moves the window to the centre of its owner, or of the work area without
// one; on the work area, and no larger than it, either way.
void CentreOver(HWND window, HWND owner);

// Moves a window that placed and sized itself (a system's dialog) onto the
// work area: whole where it fits, else its top left corner on it, where its
// title bar can be taken hold of.
void KeepOnTheWorkArea(HWND window);

}  // namespace tavrel
