#include "app/display.h"

#include <X11/Xlib.h>

namespace tavrel {

// Opens the display named by DISPLAY, as the toolkit will, and closes it
// again: a failure here is the failure the toolkit would meet.
bool DisplayCanBeOpened() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace tavrel
