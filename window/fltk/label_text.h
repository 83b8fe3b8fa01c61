#pragma once
// Texts as the FLTK build hands them to its widgets, so that each shows as
// it is written. FLTK reads "@" in any label or tooltip as the start of a
// symbol's name and draws no more of the line from there ("@@" draws one
// "@"); on buttons and menu lines it reads "&" as the mark of the letter
// that picks them ("&&" draws one "&"). A device path, an adapter's name or
// a path the owner set may hold either.

#include <string>

namespace tavrel {

// A box's text, a heading, a status line or a tooltip: "@" doubled.
std::string FltkPlainText(const std::string& text);

// A button's label or a menu line: "@" and "&" doubled.
std::string FltkButtonText(const std::string& text);

}  // namespace tavrel
