/*
 * Gives a native control its text, skipping the write when the control already shows it.
 */
#include "window/win32/control_text.h"

namespace tavrel {

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void SetControlText(HWND control, const std::string& text) {
    const std::string wanted = WithCrLf(text);
    // Room for 511 characters and the terminator; a longer text never compares equal and is set
    // each time.
    char current[512] = {};
    GetWindowTextA(control, current, sizeof current);
    if (wanted != current) SetWindowTextA(control, wanted.c_str());
}

}  // namespace tavrel
