#include "window/fltk/window_identity.h"

#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace tavrel {

// FLTK creates and maps a window in one go, so the hints follow at once;
// window managers heed them when they change.
void DeclareToTheDesktop(Fl_Window& window, Fl_Window* owner) {
    Display* display = fl_display;
    const Window id = fl_xid(&window);
    if (display == nullptr || id == 0) return;
    char name[] = "tavrel";
    XClassHint hint{name, name};
    XSetClassHint(display, id, &hint);
    if (owner != nullptr && owner != &window && owner->shown()) {
        XSetTransientForHint(display, id, fl_xid(owner));
        const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(display, id, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog),
                        1);
    }
    XFlush(display);
}

}  // namespace tavrel
