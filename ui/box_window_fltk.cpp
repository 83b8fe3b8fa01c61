/*
 * Shows a box modal and centred over its owner, or on the screen's work area when the owner is
 * null or not shown.
 */
#include "ui/box_window_fltk.h"

#include <FL/Fl.H>

#include "ui/box_layout.h"
#include "ui/window_identity_x11.h"

namespace tavrel {

void PlaceOver(Fl_Window& window, Fl_Window* owner) {
    Rect area{};
    if (owner != nullptr && owner->shown()) {
        area = {owner->x(), owner->y(), owner->w(), owner->h()};
    } else {
        Fl::screen_work_area(area.left, area.top, area.width, area.height);
    }
    const Rect place = CentredOver(area, window.w(), window.h());
    window.position(place.left, place.top);
}

void ShowAsBoxOf(Fl_Window& box, Fl_Window* owner) {
    box.set_modal();
    PlaceOver(box, owner);
    box.show();
    // Comes after show(), which is what creates the box's X window.
    DeclareToTheDesktop(box, owner);
}

}  // namespace tavrel
