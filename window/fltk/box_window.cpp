#include "window/fltk/box_window.h"

#include <FL/Fl.H>

#include "window/box_layout.h"
#include "window/fltk/window_identity.h"

namespace tavrel {

void PlaceOver(Fl_Window& window, Fl_Window* owner) {
    Rect workArea{};
    Fl::screen_work_area(workArea.left, workArea.top, workArea.width, workArea.height);
    const Rect area = owner != nullptr && owner->shown() ? Rect{owner->x(), owner->y(), owner->w(), owner->h()} : workArea;
    // A box larger than the main window it stands over, near the screen's
    // edge, would be centred off it.
    const Rect place = KeptOn(workArea, CentredOver(area, window.w(), window.h()));
    window.position(place.left, place.top);
}

void ShowAsBoxOf(Fl_Window& box, Fl_Window* owner) {
    box.set_modal();
    PlaceOver(box, owner);
    box.show();
    DeclareToTheDesktop(box, owner);
}

WindowEvent EscapeOrBoxClose() { return Fl::event() == FL_CLOSE ? WindowEvent::BoxClose : WindowEvent::Escape; }

}  // namespace tavrel
