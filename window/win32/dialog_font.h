#pragma once
// The screen's dots per inch and the dialog font at them.

#include <string>

#include "window/win32/windows_api.h"

namespace tavrel {

// The dots per inch of the screen the window is on, or of the system before
// there is a window; 96 is 100 %.
int DpiOf(HWND window);

// The dots per inch the program lays out at for a screen of the given ones:
// within what keeps the text readable and the windows on the work area.
int FittedDpi(int dpi);

double ScaleAt(int dpi);

// The dialog font as a native dialog picks it: "MS Shell Dlg", 8 points,
// which Windows maps to its 8-point sans and Wine to a face whose metrics
// keep the instructions' lines whole. The caller deletes it.
HFONT DialogFont(int dpi);

// The dialog font for the memo, a pixel or two smaller where the face the
// system puts in its place (Wine's, say) is wider than the one the window was
// laid out for. Where the dialog font fits, as on Windows, it is that font.
HFONT MemoFont(HWND memo, const std::string& text, int dpi);

}  // namespace tavrel
