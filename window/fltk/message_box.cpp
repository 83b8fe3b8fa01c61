#include "window/fltk/message_box.h"
#include "window/fltk/focus_button.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "window/application.h"
#include "window/box_layout.h"
#include "window/fltk/box_window.h"
#include "window/fltk/sign_icon.h"
#include "window/fltk/label_text.h"
#include "words/button_words.h"

namespace tavrel {
namespace {

// What the box was closed with is the button pressed, by its place among
// the box's buttons; Escape or the close button give the last one (OK, or
// No).
struct Choice {
    std::string label;
    std::size_t index;
    std::size_t* chosen;
    Fl_Button* button;
};

void OnChoice(Fl_Widget* button, void* data) {
    const auto* choice = static_cast<const Choice*>(data);
    *choice->chosen = choice->index;
    button->window()->hide();
}

// Escape and a close of the box are answered as the rule book says: a box
// dismissed closes with the last button's answer.
void OnEscapeOrClose(Fl_Widget* box, void* application) {
    if (static_cast<TApplication*>(application)->Answer(EscapeOrBoxClose()) == WindowOutcome::Dismiss) box->hide();
}

// The box's own buttons after those it offers: OK, or Yes and No.
std::vector<std::string> OwnButtons(BoxButtons buttons) {
    if (buttons == BoxButtons::Ok) return {OkButton()};
    return {YesButton(), NoButton()};
}

// The work area less the room a window manager's frame takes.
Rect RoomForABox(const FltkLook& look) {
    Rect area{};
    Fl::screen_work_area(area.left, area.top, area.width, area.height);
    const int frame = look.S(box::kFrameAllowance);
    return {area.left, area.top, area.width - frame, area.height - frame};
}

int TextWidth(const std::string& text) { return static_cast<int>(fl_width(text.c_str())); }

// The text as drawn, wrapped at maxWidth, and its size; lines left out of its
// middle where all of them would stand taller than maxHeight.
struct ShownText {
    std::string text;
    int width, height;
};
ShownText FittedText(const std::string& text, int maxWidth, int maxHeight) {
    const std::string broken = BreakLongWords(text, maxWidth, &TextWidth);
    ShownText shown{};
    int lines = 1 + static_cast<int>(std::count(broken.begin(), broken.end(), '\n'));
    do {
        shown.text = FltkPlainText(LinesKeptToFit(broken, lines));
        shown.width = maxWidth;
        shown.height = 0;
        fl_measure(shown.text.c_str(), shown.width, shown.height, 1);
    } while (shown.height > maxHeight && --lines > 1);
    return shown;
}

// The box itself, with the buttons offered before its own; returns the
// place of the button it was closed with among all of them, or nothing once
// the application lets its boxes go. It keeps to the work area at any scale:
// its text wraps within it, its buttons go onto more rows, and a text too
// tall loses lines from its middle.
std::optional<std::size_t> ShowBox(const std::string& text, const std::string& caption, BoxStyle style,
                                   const std::vector<std::string>& offered, const FltkLook& look, Fl_Window* owner,
                                   TApplication& application) {
    fl_font(kFont, look.S(kFontSize));
    const Rect room = RoomForABox(look);
    const BoxSpacing spacing{look.S(box::kMargin),       look.S(box::kGap),           look.S(box::kIconSize),
                             look.S(box::kButtonHeight), look.S(box::kButtonSpacing), kLabelInset,
                             style.sign != BoxSign::NoSign};
    const int margin = spacing.margin, buttonW = look.S(box::kButtonWidth);
    const int widestRow = room.width - 2 * margin;

    std::vector<std::string> labels = offered;
    const std::size_t own = labels.size();  // the box's own buttons from here
    for (std::string& label : OwnButtons(style.buttons)) labels.push_back(std::move(label));
    std::size_t chosen = labels.size() - 1;
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < labels.size(); ++i) choices.push_back({labels[i], i, &chosen, nullptr});
    // A button as wide as its label needs, never narrower than a box's own,
    // never wider than the screen: a label too long for it keeps the end of
    // its device's name.
    std::vector<int> widths;
    for (Choice& choice : choices) {
        choice.label = ShortenedInTheMiddle(choice.label, widestRow - 2 * margin, &TextWidth);
        widths.push_back(std::max(buttonW, TextWidth(choice.label) + 2 * margin));
    }
    const std::vector<std::vector<std::size_t>> rows = ButtonRows(widths, spacing.buttonSpacing, widestRow);
    const int textLeft = BoxTextLeft(spacing);
    const int textRoom = std::min(look.S(box::kLongestLine), room.width - textLeft - kLabelInset - margin);
    const ShownText shown = FittedText(text, textRoom,
                                       room.height - 2 * margin - spacing.gap - ButtonRowsHeight(spacing, rows.size()));
    const BoxPlan plan = PlanBox(spacing, shown.width, shown.height, widths, rows);

    Fl_Double_Window box(plan.width, plan.height);
    box.copy_label(caption.c_str());
    box.callback(&OnEscapeOrClose, &application);
    if (spacing.sign) new SignIcon(look, margin, margin, style.sign);
    auto* message = new Fl_Box(plan.text.left, plan.text.top, plan.text.width, plan.text.height);
    message->copy_label(shown.text.c_str());
    message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    look.UseBoxFont(*message);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        Choice& choice = choices[i];
        const Rect& at = plan.buttons[i];
        choice.button = new Button(look, application, at.left, at.top, at.width, at.height);
        choice.button->copy_label(FltkButtonText(choice.label).c_str());
        look.UseBoxFont(*choice.button);
        choice.button->callback(&OnChoice, &choice);
    }
    box.end();
    ShowAsBoxOf(box, owner);
    const bool noFirst = style.buttons == BoxButtons::YesNoDefaultNo;
    choices[noFirst ? own + 1 : own].button->take_focus();
    while (box.shown() && !application.BoxesShouldLetGo()) Fl::wait();
    if (box.shown()) return std::nullopt;
    return chosen;
}

}  // namespace

BoxAnswer ShowFltkMessageBox(const std::string& text, const std::string& caption, BoxStyle style,
                             const FltkLook& look, Fl_Window* owner, TApplication& application) {
    const std::optional<std::size_t> closedWith = ShowBox(text, caption, style, {}, look, owner, application);
    if (!closedWith) return TApplication::kNoAnswer;
    if (style.buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return *closedWith == 0 ? BoxAnswer::Yes : BoxAnswer::No;
}

int ShowFltkPortOfferBox(const std::string& text, const std::string& caption, const std::vector<std::string>& offered,
                         const FltkLook& look, Fl_Window* owner, TApplication& application) {
    const std::optional<std::size_t> closedWith =
        ShowBox(text, caption, {BoxButtons::Ok, BoxSign::Stop}, offered, look, owner, application);
    return closedWith && *closedWith < offered.size() ? static_cast<int>(*closedWith) : -1;
}

}  // namespace tavrel
