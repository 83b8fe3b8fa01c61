#include "window/fltk/box_window.h"

#include <FL/Fl.H>

#include "window/box_layout.h"
#include "window/fltk/window_identity.h"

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
    DeclareToTheDesktop(box, owner);
}

}  // namespace tavrel
