#pragma once
// A message box on FLTK, laid out as a native one: the sign, the text wrapped
// to a readable width, and the buttons centred under them.

#include <FL/Fl_Window.H>

#include <functional>
#include <string>
#include <vector>

#include "window/fltk/look.h"

namespace tavrel {

// Modal over the owner; returns the answer (IDOK, or IDYES / IDNO for
// MB_YESNO) once dismissed, or as soon as `ending` says the program ends.
int ShowFltkMessageBox(const std::string& text, const std::string& caption, unsigned flags, const FltkLook& look,
                       Fl_Window* owner, const std::function<bool()>& ending);

// The error box with a button for each of `offered` before OK, which keeps
// the focus and answers Return and Escape; returns the index of the button
// pressed, or -1 for OK.
int ShowFltkPortOfferBox(const std::string& text, const std::string& caption, const std::vector<std::string>& offered,
                         const FltkLook& look, Fl_Window* owner, const std::function<bool()>& ending);

}  // namespace tavrel
