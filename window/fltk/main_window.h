#pragma once
// The main window on FLTK, built from the form's description.

#include <FL/Fl_Double_Window.H>

#include "window/fltk/look.h"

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

    // After a box: the keyboard focus on the window itself, on no button, so
    // that a key still held or pressed once too often starts nothing. It
    // stays there when the desktop gives the window its focus back; Tab,
    // Shift+Tab and the arrows bring it to the buttons, a click as ever.
    void TakeTheFocusOffTheButtons();

protected:
    int handle(int event) override;

private:
    bool MoveTheFocusOntoAButton(int key);

    TApplication& application_;
    bool focusOffTheButtons_ = false;
};

// From now on every request to close the main window reaches the
// application, which asks during a run and keeps it while a box is up: FLTK
// drops such a request while a modal box is up.
void RouteEveryCloseToTheRuleBook();

}  // namespace tavrel
