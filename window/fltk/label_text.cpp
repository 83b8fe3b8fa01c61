/*
 * Doubles "@" byte by byte, which splits no UTF-8 character, so "a@b" reaches a widget as "a@@b".
 */
#include "window/fltk/label_text.h"

#include "window/port_menu.h"

namespace tavrel {

std::string FltkPlainText(const std::string& text) {
    std::string shown;
    for (const char c : text) shown += c == '@' ? std::string("@@") : std::string(1, c);
    return shown;
}

std::string FltkButtonText(const std::string& text) { return FltkPlainText(MenuLabelText(text)); }

}  // namespace tavrel
