#pragma once
// How the desktop knows our windows: the window class "tavrel", and each box
// as a dialog of the main window. Their icons are in window_icons.

#include <FL/Fl_Window.H>

namespace tavrel {

// Tells the window manager what a window just shown is: of the class
// "tavrel", name and class alike, as the desktop entry's StartupWMClass says;
// and, with an owner, a dialog of it, so that it gets no maximise button and
// stays over its owner.
void DeclareToTheDesktop(Fl_Window& window, Fl_Window* owner);

}  // namespace tavrel
