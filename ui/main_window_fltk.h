#pragma once
// The main window on FLTK, built from the form's description.

#include <FL/Fl_Double_Window.H>

#include "ui/fltk_look.h"

namespace tavrel {

class TApplication;
class TForm1;

// The form's controls at their places and the desktop's scale; a click runs
// the control's handler through the application, and closing the window asks
// the application (Escape closes nothing).
class FltkMainWindow : public Fl_Double_Window {
public:
    FltkMainWindow(TForm1& form, TApplication& application, const FltkLook& look);

    TApplication& Application() const { return application_; }

private:
    TApplication& application_;
};

// From now on, closing the main window during a run asks the owner first:
// FLTK drops such a request while a modal box is up, so the owner who closes
// it during a run would hear nothing back.
void AskBeforeClosingDuringARun();

}  // namespace tavrel
