/*
 * Fits the scale the desktop wants to the work area and sets FLTK's shared font and sizes by it.
 */
#include "window/fltk/look.h"

#include <FL/Fl_Tooltip.H>
#include <FL/x.H>

#include <cstdlib>

namespace tavrel {

void FltkLook::UseBoxFont(Fl_Widget& widget) const {
    widget.labelfont(kFont);
    widget.labelsize(S(kFontSize));
}

FltkLook TakeTheDesktopsLook() {
    Fl::scheme("gtk+");
    // The leading space is FLTK's mark for the plain style.
    Fl::set_font(kFont, " Liberation Sans");
    // XResourceManagerString needs an open connection, and fl_display is null before this.
    fl_open_display();
    const char* resources = XResourceManagerString(fl_display);
    const double wanted =
        DesktopScale(resources != nullptr ? resources : "", std::getenv("GDK_SCALE"), std::getenv("QT_SCALE_FACTOR"));
    int x = 0, y = 0, width = 0, height = 0;
    Fl::screen_work_area(x, y, width, height);
    const FltkLook look{FittedScale(wanted, width, height)};
    FL_NORMAL_SIZE = look.S(kFontSize);
    Fl_Tooltip::size(look.S(kFontSize));
    return look;
}

}  // namespace tavrel
