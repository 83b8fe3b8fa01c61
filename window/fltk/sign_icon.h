#pragma once

#include <FL/Fl_Widget.H>

#include "window/fltk/look.h"

namespace tavrel {

// The sign beside a box's text, by the box's icon flag: a red disc with a
// white cross for MB_ICONSTOP, a yellow triangle for MB_ICONWARNING, a blue
// disc with a question mark for MB_ICONQUESTION.
class SignIcon : public Fl_Widget {
public:
    SignIcon(const FltkLook& look, int x, int y, unsigned iconFlags);

protected:
    void draw() override;

private:
    int S(int length) const { return look_.S(length); }
    void Disc(Fl_Color fill, Fl_Color rim) const;
    void Mark(const char* mark) const;

    FltkLook look_;
    unsigned flags_;
};

}  // namespace tavrel
