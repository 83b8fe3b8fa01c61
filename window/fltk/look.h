#pragma once
// How the FLTK build's windows look: the face and its sizes at the desktop's
// scale, and buttons whose focus mark reads as on a current desktop.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>

#include "window/desktop_scale.h"
#include "window/window_rules.h"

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

// FLTK marks focus with a dotted frame; a thin solid one inside the border
// reads as a current desktop does. Return presses the button with the focus
// wherever the rule book says so (in boxes, never in the main window), as
// Space does: a box's default button takes no Return away from another.
template <class ButtonBase>
class SolidFocusButton : public ButtonBase {
public:
    SolidFocusButton(const FltkLook& look, int x, int y, int w, int h, WindowState where = WindowState::ErrorBox)
        : ButtonBase(x, y, w, h), look_(look), where_(where) {}

protected:
    int handle(int event) override {
        const int key = Fl::event_key();
        if (event == FL_KEYBOARD && Fl::focus() == this && (key == FL_Enter || key == FL_KP_Enter)) {
            if (Rule(where_, WindowEvent::Return) == WindowOutcome::PressFocusedButton) this->do_callback();
            return 1;
        }
        return ButtonBase::handle(event);
    }

    void draw() override {
        const bool focused = Fl::focus() == this && this->visible_focus();
        if (focused) this->clear_visible_focus();
        ButtonBase::draw();
        if (focused) {
            this->set_visible_focus();
            fl_color(fl_color_average(FL_SELECTION_COLOR, this->color(), 0.6f));
            fl_rect(this->x() + look_.S(3), this->y() + look_.S(3), this->w() - look_.S(6), this->h() - look_.S(6));
        }
    }

private:
    FltkLook look_;
    WindowState where_;
};
using Button = SolidFocusButton<Fl_Button>;

}  // namespace tavrel
