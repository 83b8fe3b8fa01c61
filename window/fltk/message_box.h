#pragma once
// A message box on FLTK, laid out as a native one: the sign, the text wrapped
// to a readable width, and the buttons centred under them.

#include <FL/Fl_Window.H>

#include <string>
#include <vector>

#include "window/application.h"
#include "window/fltk/look.h"

namespace tavrel {

// Modal over the owner; returns the button it was closed with (Escape and
// its close give OK, or No) once dismissed, or kNoAnswer as soon as the
// application lets its boxes go. Its keys and its close are answered as the
// application's rule book says.
BoxAnswer ShowFltkMessageBox(const std::string& text, const std::string& caption, BoxStyle style,
                             const FltkLook& look, Fl_Window* owner, TApplication& application);

// The error box with a button for each of `offered` before OK, which keeps
// the focus and answers Return and Escape; returns the index of the button
// pressed, or -1 for OK.
int ShowFltkPortOfferBox(const std::string& text, const std::string& caption, const std::vector<std::string>& offered,
                         const FltkLook& look, Fl_Window* owner, TApplication& application);

}  // namespace tavrel
