#include "window/fltk/message_box.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <vector>

#include "window/application.h"
#include "window/box_layout.h"
#include "window/fltk/box_window.h"
#include "window/fltk/sign_icon.h"
#include "language/translate.h"

namespace tavrel {
namespace {

// What FLTK keeps clear on either side of a label aligned inside its box;
// not scaled.
constexpr int kLabelInset = 3;

// The answer is the button pressed; Escape or the close button give the last
// one (OK, or No).
struct Choice {
    std::string label;
    int answer;
    int* chosen;
    Fl_Button* button;
};

void OnChoice(Fl_Widget* button, void* data) {
    const auto* choice = static_cast<const Choice*>(data);
    *choice->chosen = choice->answer;
    button->window()->hide();
}

// Answers of the buttons a box offers beside its own, from this one on.
constexpr int kFirstOffered = 1000;

// The box itself, with the buttons offered before its own.
int ShowBox(const std::string& text, const std::string& caption, unsigned flags,
            const std::vector<std::string>& offered, const FltkLook& look, Fl_Window* owner,
            const std::function<bool()>& ending) {
    const unsigned sign = flags & 0xF0u;
    const bool yesNo = (flags & 0x0Fu) == MB_YESNO;
    fl_font(kFont, look.S(kFontSize));
    const std::string shown =
        BreakLongWords(text, look.S(box::kLongestLine), [](const std::string& word) { return int(fl_width(word.c_str())); });
    int textW = look.S(box::kLongestLine), textH = 0;
    fl_measure(shown.c_str(), textW, textH, 0);
    // A label drawn inside its box keeps 3 pixels clear on either side; the
    // box takes them on, or the last word of the longest line wraps.
    textW += 2 * kLabelInset;
    const int margin = look.S(box::kMargin), gap = look.S(box::kGap), iconSize = look.S(box::kIconSize);
    const int buttonW = look.S(box::kButtonWidth), buttonH = look.S(box::kButtonHeight);
    const int spacing = look.S(box::kButtonSpacing);
    // At least a sign's height, with or without one: a one-line notice then
    // stands as far above its button as an error's first line does.
    textH = std::max(textH, iconSize);
    const int textX = margin + (sign != 0 ? iconSize + gap : 0) - kLabelInset;
    int answer = yesNo ? IDNO : IDOK;
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        choices.push_back({offered[i], kFirstOffered + static_cast<int>(i), &answer, nullptr});
    }
    const std::size_t own = choices.size();  // the box's own buttons from here
    if (yesNo) {
        choices.push_back({Translate("Yes"), IDYES, &answer, nullptr});
        choices.push_back({Translate("No"), IDNO, &answer, nullptr});
    } else {
        choices.push_back({Translate("OK"), IDOK, &answer, nullptr});
    }
    // A button as wide as its label needs, never narrower than a box's own.
    std::vector<int> widths;
    for (const Choice& choice : choices) {
        widths.push_back(std::max(buttonW, static_cast<int>(fl_width(choice.label.c_str())) + 2 * margin));
    }
    int buttonsW = -spacing;
    for (int width : widths) buttonsW += width + spacing;
    const int boxW = std::max(textX + textW - kLabelInset + margin, buttonsW + 2 * margin);
    const int boxH = margin + textH + gap + buttonH + margin;

    Fl_Double_Window box(boxW, boxH);
    box.copy_label(caption.c_str());
    if (sign != 0) new SignIcon(look, margin, margin, sign);
    auto* message = new Fl_Box(textX, margin, textW, textH);
    message->copy_label(shown.c_str());
    message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    look.UseBoxFont(*message);

    int left = (boxW - buttonsW) / 2;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        Choice& choice = choices[i];
        choice.button = new Button(look, left, boxH - margin - buttonH, widths[i], buttonH);
        choice.button->copy_label(choice.label.c_str());
        look.UseBoxFont(*choice.button);
        choice.button->callback(&OnChoice, &choice);
        left += widths[i] + spacing;
    }
    box.end();
    ShowAsBoxOf(box, owner);
    Fl_Button* initial =
        (flags & MB_DEFBUTTON2) != 0 && choices.size() > own + 1 ? choices[own + 1].button : choices[own].button;
    initial->take_focus();
    while (box.shown() && !ending()) Fl::wait();
    return box.shown() ? TApplication::kNoAnswer : answer;
}

}  // namespace

int ShowFltkMessageBox(const std::string& text, const std::string& caption, unsigned flags, const FltkLook& look,
                       Fl_Window* owner, const std::function<bool()>& ending) {
    return ShowBox(text, caption, flags, {}, look, owner, ending);
}

int ShowFltkPortOfferBox(const std::string& text, const std::string& caption, const std::vector<std::string>& offered,
                         const FltkLook& look, Fl_Window* owner, const std::function<bool()>& ending) {
    const int answer = ShowBox(text, caption, MB_OK | MB_ICONSTOP, offered, look, owner, ending);
    return answer >= kFirstOffered ? answer - kFirstOffered : -1;
}

}  // namespace tavrel
