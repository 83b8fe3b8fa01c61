#pragma once
// The FLTK build's buttons: their keys routed through the rule book, and a
// focus mark that reads as on a current desktop.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/fl_draw.H>

#include <optional>

#include "window/application.h"
#include "window/fltk/look.h"
#include "window/window_rules.h"

namespace tavrel {

// The rule book's event for a key a button with the focus hears: Return,
// Space, or Tab for Tab and the arrows (an arrow moves the focus wherever
// Tab does); nothing for any other key.
std::optional<WindowEvent> ButtonKeyEvent(int key);

// FLTK marks focus with a dotted frame; a thin solid one inside the border
// reads as a current desktop does. Its keys are answered as the rule book
// says for the state the application is in. Return presses the focused
// button as Space does (in boxes; never in the main window), so a box's
// default button takes no Return away from another; Space and the focus's
// moves are left to FLTK once the rule book allows them.
template <class ButtonBase>
class SolidFocusButton : public ButtonBase {
public:
    SolidFocusButton(const FltkLook& look, TApplication& application, int x, int y, int w, int h)
        : ButtonBase(x, y, w, h), look_(look), application_(application) {}

protected:
    int handle(int event) override {
        const std::optional<WindowEvent> key =
            event == FL_KEYBOARD && Fl::focus() == this ? ButtonKeyEvent(Fl::event_key()) : std::nullopt;
        if (!key) return ButtonBase::handle(event);
        const WindowOutcome outcome = application_.Answer(*key);
        if (*key == WindowEvent::Return) {
            if (outcome == WindowOutcome::PressFocusedButton) this->do_callback();
            return 1;
        }
        const WindowOutcome fltksOwn =
            *key == WindowEvent::Space ? WindowOutcome::PressFocusedButton : WindowOutcome::MoveFocus;
        return outcome == fltksOwn ? ButtonBase::handle(event) : 1;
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
    TApplication& application_;
};
using Button = SolidFocusButton<Fl_Button>;

}  // namespace tavrel
