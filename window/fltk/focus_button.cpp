/*
 * Sorts the keys a focused button hears into rule-book events; a key that maps to nothing goes to
 * the base button's own handling.
 */
#include "window/fltk/focus_button.h"

namespace tavrel {

std::optional<WindowEvent> ButtonKeyEvent(int key) {
    switch (key) {
        case FL_Enter:
        case FL_KP_Enter: return WindowEvent::Return;
        case ' ': return WindowEvent::Space;
        case FL_Tab:
        case FL_Up:
        case FL_Down:
        case FL_Left:
        case FL_Right: return WindowEvent::Tab;
        default: return std::nullopt;
    }
}

}  // namespace tavrel
