#include "window/fltk/port_menu.h"

#include <FL/fl_draw.H>
#include <FL/Fl_Menu_Item.H>

#include <string>
#include <vector>

#include "window/application.h"
#include "window/box_layout.h"
#include "window/fltk/label_text.h"
#include "window/main_form.h"

namespace tavrel {
namespace {

// What a menu line takes beside its text at 96 dots per inch: the radio
// mark, the margins and the menu's border, with some to spare.
constexpr int kMenuLineAllowance = 64;

// Pops the menu up with its top left corner at (x, y) in the window's
// coordinates, the marked line under it when `fromKeyboard`, so that the
// arrows start from it; returns the device chosen, or nothing when the menu
// was left with Escape or a click beside it.
std::string ChooseFrom(const std::vector<PortMenuEntry>& entries, int x, int y, bool fromKeyboard,
                       const FltkLook& look) {
    // A line no wider than the screen, less the menu's check mark and
    // margins: FLTK moves a menu wider than the screen off its left edge.
    // The tooltip keeps the whole name.
    int workX = 0, workY = 0, workW = 0, workH = 0;
    Fl::screen_work_area(workX, workY, workW, workH);
    fl_font(kFont, look.S(kFontSize));
    const int widest = workW - look.S(kMenuLineAllowance);
    std::vector<std::string> labels;
    for (const PortMenuEntry& entry : entries) {
        labels.push_back(FltkButtonText(ShortenedInTheMiddle(entry.label, widest, [](const std::string& line) {
            return static_cast<int>(fl_width(line.c_str()));
        })));
    }
    std::vector<Fl_Menu_Item> items;
    const Fl_Menu_Item* marked = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        int flags = FL_MENU_RADIO;
        if (entries[i].marked) flags |= FL_MENU_VALUE;
        if (entries[i].device.empty()) flags = FL_MENU_INACTIVE;
        items.push_back({labels[i].c_str(), 0, nullptr, nullptr, flags, FL_NORMAL_LABEL, static_cast<uchar>(kFont),
                         static_cast<uchar>(look.S(kFontSize)), FL_BLACK});
    }
    items.push_back({nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].marked || (marked == nullptr && !entries[i].device.empty())) marked = &items[i];
    }
    const Fl_Menu_Item* chosen = items.front().popup(x, y, nullptr, fromKeyboard ? marked : nullptr);
    if (chosen == nullptr) return {};
    return entries[static_cast<std::size_t>(chosen - items.data())].device;
}

bool IsMenuKey() {
    return Fl::event_key() == FL_Menu || (Fl::event_key() == FL_F + 10 && Fl::event_state(FL_SHIFT) != 0);
}

}  // namespace

bool AnswerPortMenuEvent(Fl_Widget& button, int event, const Control& control, TApplication& application,
                         const FltkLook& look) {
    const bool mouse = event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE;
    const bool otherButton = mouse && Fl::event_button() != FL_LEFT_MOUSE;
    const bool opens = (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE) ||
                       (event == FL_KEYBOARD && Fl::focus() == &button && IsMenuKey());
    if (!opens) return otherButton;
    const bool fromKeyboard = event == FL_KEYBOARD;
    const int x = fromKeyboard ? button.x() : Fl::event_x();
    const int y = fromKeyboard ? button.y() + button.h() : Fl::event_y();
    application.OpenPortMenu(fromKeyboard ? WindowEvent::MenuKey : WindowEvent::RightClick, control,
                             [&](const std::vector<PortMenuEntry>& entries) {
                                 return ChooseFrom(entries, x, y, fromKeyboard, look);
                             });
    return true;
}

}  // namespace tavrel
