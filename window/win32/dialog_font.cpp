/*
 * Works out the dots per inch to lay out at and creates the fonts for them. The screen's own value
 * passes through FittedDpi, which takes the work area into account. The memo's font is found by
 * measuring its text in the edit control itself, one pixel smaller at each try.
 */
#include "window/win32/dialog_font.h"

#include <algorithm>
#include <cmath>

#include "window/desktop_scale.h"

namespace tavrel {
namespace {

HFONT DialogFontOfHeight(int pixels) {
    // A negative height asks for the height of the characters, without the internal leading.
    return CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Shell Dlg");
}

// Whether every line of the text (split at '\n') fits the edit control's
// formatting rectangle in the font, across and down, so that none wraps or is
// cut off.
bool LinesFit(HWND edit, HFONT font, const std::string& text) {
    // The formatting rectangle can change with the font, so the font is set before the rectangle
    // is read.
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT room{};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    HDC dc = GetDC(edit);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    bool fits = true;
    int lines = 0;
    // With `<=`, an empty text counts as one line, and so does the empty line after a final
    // newline.
    for (std::size_t start = 0; start <= text.size(); ++lines) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.data() + start, static_cast<int>(end - start), &extent);
        fits = fits && extent.cx <= room.right - room.left;
        start = end + 1;
    }
    fits = fits && lines * metrics.tmHeight <= room.bottom - room.top;
    SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    return fits;
}

}  // namespace

int DpiOf(HWND window) {
    HDC screen = GetDC(window);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(window, screen);
    return FittedDpi(dpi > 0 ? dpi : 96);
}

int FittedDpi(int dpi) {
    RECT workArea{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const double scale = FittedScale(ScaleAt(dpi), workArea.right - workArea.left, workArea.bottom - workArea.top);
    return static_cast<int>(std::lround(96 * scale));
}

double ScaleAt(int dpi) { return dpi / 96.0; }

HFONT DialogFont(int dpi) { return DialogFontOfHeight(MulDiv(8, dpi, 72)); }

HFONT MemoFont(HWND memo, const std::string& text, int dpi) {
    const int designed = MulDiv(8, dpi, 72);
    // At 96 dots per inch `designed` is 11: sizes 11, 10 and 9 are measured, and 8 is returned
    // unmeasured.
    for (int pixels = designed; pixels > designed * 3 / 4; --pixels) {
        HFONT font = DialogFontOfHeight(pixels);
        if (LinesFit(memo, font, text)) return font;
        // The memo still has this font set, so the caller must set the returned one.
        DeleteObject(font);
    }
    return DialogFontOfHeight(designed * 3 / 4);
}

}  // namespace tavrel
