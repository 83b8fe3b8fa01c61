/*
 * Turns window rectangles into positions with sizes, has the layout functions work out the place,
 * and moves the window there without activating it or changing its stacking order.
 */
#include "window/win32/placement.h"

namespace tavrel {
namespace {

// The right and bottom edges lie just outside the rectangle, so 100 to 500 across gives a width of
// 400.
Rect FromRECT(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

Rect WorkArea() {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return FromRECT(area);
}

void CentreOver(HWND window, HWND owner) {
    RECT box{}, over{};
    GetWindowRect(window, &box);
    const Rect area = owner != nullptr && GetWindowRect(owner, &over) ? FromRECT(over) : WorkArea();
    // A box larger than its owner, near the screen's edge, would be centred
    // off the screen.
    const Rect place = KeptOn(WorkArea(), CentredOver(area, box.right - box.left, box.bottom - box.top));
    // The size is set too, since keeping the box on the work area may have shrunk it.
    SetWindowPos(window, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepOnTheWorkArea(HWND window) {
    RECT at{};
    GetWindowRect(window, &at);
    const Rect place = KeptOn(WorkArea(), FromRECT(at));
    SetWindowPos(window, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tavrel
