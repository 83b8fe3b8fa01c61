#pragma once
// The port menu of the main window's buttons on FLTK.

#include <FL/Fl_Widget.H>

#include "window/fltk/look.h"

namespace tavrel {

class TApplication;
struct Control;

// Answers the events of a main-window button that are not a press: a
// right-click, or the menu key or Shift+F10 while the button has the focus,
// opens the button's port menu (not while a run is going on), and choosing a
// device in it runs the control's choice through the application; a middle
// click does nothing. Only the left button, Space or a touch press the
// button. True when the event was one of these and is answered.
bool AnswerPortMenuEvent(Fl_Widget& button, int event, const Control& control, TApplication& application,
                         const FltkLook& look);

}  // namespace tavrel
