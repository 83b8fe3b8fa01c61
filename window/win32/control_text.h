#pragma once
// Text in a native control.

#include <string>

#include "window/win32/windows_api.h"

namespace tavrel {

// Windows wants CR LF between the lines of a multi-line control.
std::string WithCrLf(const std::string& text);

// Sets the control's text, lines ending in CR LF, only when it differs, so
// that a box shown again and again does not flicker.
void SetControlText(HWND control, const std::string& text);

}  // namespace tavrel
