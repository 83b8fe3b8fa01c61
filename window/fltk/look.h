#pragma once
// How the FLTK build's windows look: the face and its sizes at the desktop's
// scale.

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>

#include "window/desktop_scale.h"

namespace tavrel {

// Close to the 8-point sans face the window was laid out for.
inline const Fl_Font kFont = FL_FREE_FONT;
inline const Fl_Fontsize kFontSize = 11;
// At 11 px the longest instruction line is wider than the memo, and a wrapped
// line pushes the last one out of sight; at 10 px all seven lines show whole.
inline const Fl_Fontsize kMemoFontSize = 10;
// What FLTK keeps clear on either side of a label aligned inside its box;
// not scaled.
inline const int kLabelInset = 3;

// Every length and font size laid out at 96 dots per inch goes through S, at
// the desktop's scale, read once at start-up.
struct FltkLook {
    double scale = 1.0;

    int S(int length) const { return Scaled(length, scale); }
    void UseBoxFont(Fl_Widget& widget) const;
};

// Opens the display and sets FLTK's scheme, face and sizes as the desktop
// wants them.
FltkLook TakeTheDesktopsLook();

}  // namespace tavrel
