/*
 * Paints a message box's sign from FLTK's drawing primitives, passing lengths through the look's
 * scale so that the shapes grow with the box.
 */
#include "window/fltk/sign_icon.h"

#include <FL/fl_draw.H>

#include "window/box_layout.h"

namespace tavrel {

SignIcon::SignIcon(const FltkLook& look, int x, int y, BoxSign sign)
    : Fl_Widget(x, y, look.S(box::kIconSize), look.S(box::kIconSize)), look_(look), sign_(sign) {}

void SignIcon::draw() {
    if (sign_ == BoxSign::Stop) {
        Disc(fl_rgb_color(0xD0, 0x20, 0x20), fl_rgb_color(0x90, 0x10, 0x10));
        fl_color(FL_WHITE);
        fl_line_style(FL_SOLID | FL_CAP_ROUND, S(3));
        // Strokes from 11 to 21 cross at 16, in line with the triangle's tip.
        fl_line(x() + S(11), y() + S(11), x() + S(21), y() + S(21));
        fl_line(x() + S(21), y() + S(11), x() + S(11), y() + S(21));
        // FLTK keeps a line style until it is changed; without this reset, later drawing would get
        // the thick strokes.
        fl_line_style(0);
    } else if (sign_ == BoxSign::Warning) {
        fl_color(fl_rgb_color(0xF0, 0xC0, 0x20));
        fl_polygon(x() + S(16), y() + S(2), x() + S(31), y() + S(29), x() + S(1), y() + S(29));
        fl_color(FL_BLACK);
        Mark("!");
    } else {
        Disc(fl_rgb_color(0x20, 0x60, 0xC0), fl_rgb_color(0x10, 0x40, 0x90));
        fl_color(FL_WHITE);
        Mark("?");
    }
}

void SignIcon::Disc(Fl_Color fill, Fl_Color rim) const {
    fl_color(fill);
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(rim);
    fl_arc(x(), y(), w(), h(), 0, 360);
}

void SignIcon::Mark(const char* mark) const {
    fl_font(FL_HELVETICA_BOLD, S(20));
    // Starting S(4) lower but keeping the bottom edge puts the mark's centre about S(2) below the
    // icon's.
    fl_draw(mark, x(), y() + S(4), w(), h() - S(4), FL_ALIGN_CENTER);
}

}  // namespace tavrel
