#pragma once
// How the desktop knows our windows: the program's icon, the window class
// "tavrel", and each box as a dialog of the main window.

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <memory>

namespace tavrel {

// Makes the program's icon every window's; it must outlive the windows.
std::unique_ptr<Fl_RGB_Image> UseTheProgramIcon();

// Tells the window manager what a window just shown is: of the class
// "tavrel", name and class alike, as the desktop entry's StartupWMClass says;
// and, with an owner, a dialog of it, so that it gets no maximise button and
// stays over its owner.
void DeclareToTheDesktop(Fl_Window& window, Fl_Window* owner);

}  // namespace tavrel
