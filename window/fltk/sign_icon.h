#pragma once

#include <FL/Fl_Widget.H>

#include "window/application.h"
#include "window/fltk/look.h"

namespace tavrel {

// The sign beside a box's text: a red disc with a white cross for Stop, a
// yellow triangle with an exclamation mark for Warning, a blue disc with a
// question mark for Question.
class SignIcon : public Fl_Widget {
public:
    SignIcon(const FltkLook& look, int x, int y, BoxSign sign);

protected:
    void draw() override;

private:
    int S(int length) const { return look_.S(length); }
    void Disc(Fl_Color fill, Fl_Color rim) const;
    void Mark(const char* mark) const;

    FltkLook look_;
    BoxSign sign_;
};

}  // namespace tavrel
