#include "window/fltk/message_box.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <vector>

#include "window/application.h"
#include "window/box_layout.h"
#include "window/fltk/box_window.h"
#include "window/fltk/sign_icon.h"
#include "window/label_text.h"
#include "words/button_words.h"

namespace tavrel {
namespace {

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

int RowWidth(const std::vector<std::size_t>& row, const std::vector<int>& widths, int spacing) {
    int width = -spacing;
    for (const std::size_t i : row) width += widths[i] + spacing;
    return width;
}

// The box itself, with the buttons offered before its own. It keeps to the
// work area at any scale: its text wraps within it, its buttons go onto more
// rows, and a text too tall loses lines from its middle.
int ShowBox(const std::string& text, const std::string& caption, unsigned flags,
            const std::vector<std::string>& offered, const FltkLook& look, Fl_Window* owner,
            const std::function<bool()>& ending) {
    const unsigned sign = flags & 0xF0u;
    const bool yesNo = (flags & 0x0Fu) == MB_YESNO;
    fl_font(kFont, look.S(kFontSize));
    const Rect room = RoomForABox(look);
    const int margin = look.S(box::kMargin), gap = look.S(box::kGap), iconSize = look.S(box::kIconSize);
    const int buttonW = look.S(box::kButtonWidth), buttonH = look.S(box::kButtonHeight);
    const int spacing = look.S(box::kButtonSpacing);
    const int textX = margin + (sign != 0 ? iconSize + gap : 0) - kLabelInset;
    const int widestRow = room.width - 2 * margin;

    int answer = yesNo ? IDNO : IDOK;
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        choices.push_back({offered[i], kFirstOffered + static_cast<int>(i), &answer, nullptr});
    }
    const std::size_t own = choices.size();  // the box's own buttons from here
    if (yesNo) {
        choices.push_back({YesButton(), IDYES, &answer, nullptr});
        choices.push_back({NoButton(), IDNO, &answer, nullptr});
    } else {
        choices.push_back({OkButton(), IDOK, &answer, nullptr});
    }
    // A button as wide as its label needs, never narrower than a box's own,
    // never wider than the screen: a label too long for it keeps the end of
    // its device's name.
    std::vector<int> widths;
    for (Choice& choice : choices) {
        choice.label = ShortenedInTheMiddle(choice.label, widestRow - 2 * margin, &TextWidth);
        widths.push_back(std::max(buttonW, TextWidth(choice.label) + 2 * margin));
    }
    const std::vector<std::vector<std::size_t>> rows = ButtonRows(widths, spacing, widestRow);
    const int rowCount = static_cast<int>(rows.size());
    const int buttonsH = rowCount * buttonH + (rowCount - 1) * spacing;

    // A label drawn inside its box keeps 3 pixels clear on either side; the
    // box takes them on, or the last word of the longest line wraps.
    const int textRoom = std::min(look.S(box::kLongestLine), room.width - textX - kLabelInset - margin);
    ShownText shown = FittedText(text, textRoom, room.height - 2 * margin - gap - buttonsH);
    const int textW = shown.width + 2 * kLabelInset;
    // At least a sign's height, with or without one: a one-line notice then
    // stands as far above its button as an error's first line does.
    const int textH = std::max(shown.height, iconSize);
    int rowsW = 0;
    for (const auto& row : rows) rowsW = std::max(rowsW, RowWidth(row, widths, spacing));
    const int boxW = std::max(textX + textW - kLabelInset + margin, rowsW + 2 * margin);
    const int boxH = margin + textH + gap + buttonsH + margin;

    Fl_Double_Window box(boxW, boxH);
    box.copy_label(caption.c_str());
    if (sign != 0) new SignIcon(look, margin, margin, sign);
    auto* message = new Fl_Box(textX, margin, textW, textH);
    message->copy_label(shown.text.c_str());
    message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    look.UseBoxFont(*message);

    int top = boxH - margin - buttonsH;
    for (const auto& row : rows) {
        int left = (boxW - RowWidth(row, widths, spacing)) / 2;
        for (const std::size_t i : row) {
            Choice& choice = choices[i];
            choice.button = new Button(look, left, top, widths[i], buttonH);
            choice.button->copy_label(FltkButtonText(choice.label).c_str());
            look.UseBoxFont(*choice.button);
            choice.button->callback(&OnChoice, &choice);
            left += widths[i] + spacing;
        }
        top += buttonH + spacing;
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
