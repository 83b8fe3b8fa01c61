#pragma once
// The progress box on FLTK, drawn from its layout.

#include <FL/Fl_Window.H>

#include <memory>
#include <string>

#include "window/application.h"
#include "window/fltk/look.h"

namespace tavrel {

// Modal over the owner; shown until destroyed, and named in `openBox` meanwhile.
// Escape and Cancel cancel; a close of the box is the application's to
// answer, and so are its keys.
std::unique_ptr<ProgressBox> ShowFltkProgressBox(const std::string& caption, const FltkLook& look, Fl_Window* owner,
                                                 Fl_Window*& openBox, TApplication& application);

}  // namespace tavrel
