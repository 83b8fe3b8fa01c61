#pragma once
// Where a window stands and how a box comes up over the main window.

#include <FL/Fl_Window.H>

#include "window/window_rules.h"

namespace tavrel {

// Centred on the owner when it is up, else on the screen's work area; on
// the work area either way.
void PlaceOver(Fl_Window& window, Fl_Window* owner);

// Shows the box modal, centred on its owner and known to the desktop as the
// owner's dialog.
void ShowAsBoxOf(Fl_Window& box, Fl_Window* owner);

// What a box's window callback is called for, as the rule book names it: a
// close of the box (its title bar's button, Alt+F4), or else Escape.
WindowEvent EscapeOrBoxClose();

}  // namespace tavrel
