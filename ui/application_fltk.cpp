// The application object on FLTK: the main window built from the form's
// description, and message boxes sized to their text.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ui/application.h"
#include "ui/main_form.h"
#include "ui/resources/tavrel.xpm"

namespace tavrel {
namespace {

// Close to the 8-point sans face the window was laid out for.
const Fl_Font kFont = FL_FREE_FONT;
const Fl_Fontsize kFontSize = 11;
// At 11 px the longest instruction line is wider than the memo, and a wrapped
// line pushes the last one out of sight; at 10 px all seven lines show whole.
const Fl_Fontsize kMemoFontSize = 10;

// FLTK marks focus with a dotted frame; a thin solid one inside the border
// reads as a current desktop does.
template <class ButtonBase>
class SolidFocusButton : public ButtonBase {
public:
    using ButtonBase::ButtonBase;

protected:
    void draw() override {
        const bool focused = Fl::focus() == this && this->visible_focus();
        if (focused) this->clear_visible_focus();
        ButtonBase::draw();
        if (focused) {
            this->set_visible_focus();
            fl_color(fl_color_average(FL_SELECTION_COLOR, this->color(), 0.6f));
            fl_rect(this->x() + 3, this->y() + 3, this->w() - 6, this->h() - 6);
        }
    }
};
using Button = SolidFocusButton<Fl_Button>;

// The stop sign of an error box: a red disc with a white cross.
class StopIcon : public Fl_Widget {
public:
    StopIcon(int x, int y) : Fl_Widget(x, y, 32, 32) {}

protected:
    void draw() override {
        fl_color(fl_rgb_color(0xD0, 0x20, 0x20));
        fl_pie(x(), y(), w(), h(), 0, 360);
        fl_color(fl_rgb_color(0x90, 0x10, 0x10));
        fl_arc(x(), y(), w(), h(), 0, 360);
        fl_color(FL_WHITE);
        fl_line_style(FL_SOLID | FL_CAP_ROUND, 3);
        fl_line(x() + 11, y() + 11, x() + 21, y() + 21);
        fl_line(x() + 21, y() + 11, x() + 11, y() + 21);
        fl_line_style(0);
    }
};

std::string ExecutablePath() {
    std::error_code ignored;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return path.empty() ? std::string("tavrel") : path.string();
}

}  // namespace

struct TApplication::Platform {
    Fl_Double_Window* mainWindow = nullptr;
    std::unique_ptr<Fl_RGB_Image> icon;

    void SetBusy(bool busy) const {
        if (mainWindow == nullptr) return;
        mainWindow->cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
        Fl::flush();
    }
};

TApplication::TApplication() : platform_(std::make_unique<Platform>()) {}

TApplication::~TApplication() { delete platform_->mainWindow; }

void TApplication::Initialize() {
    Title = ApplicationTitleFromPath(ExecutablePath());
    Fl::scheme("gtk+");
    Fl::set_font(kFont, " Liberation Sans");
    FL_NORMAL_SIZE = kFontSize;
    Fl_Pixmap pixmap(tavrel_xpm);
    platform_->icon = std::make_unique<Fl_RGB_Image>(&pixmap, FL_GRAY);
    Fl_Window::default_icon(platform_->icon.get());
}

void TApplication::CreateForm(std::unique_ptr<TForm1>& form) {
    form = std::make_unique<TForm1>(*this);
    auto* window = new Fl_Double_Window(TForm1::ClientWidth, TForm1::ClientHeight);
    window->copy_label(form->Caption.c_str());
    for (Control& control : form->Controls) {
        Fl_Widget* widget = nullptr;
        if (control.kind == ControlKind::Button) {
            widget = new Button(control.left, control.top, control.width, control.height);
            widget->copy_label(control.text.c_str());
            widget->callback(
                [](Fl_Widget* button, void* data) {
                    auto* self = static_cast<TApplication*>(button->window()->user_data());
                    const auto* clicked = static_cast<const Control*>(data);
                    self->platform_->SetBusy(true);
                    self->HandleEvent(clicked->onClick);
                    self->platform_->SetBusy(false);
                },
                &control);
        } else {
            auto* memo = new Fl_Multiline_Input(control.left, control.top, control.width, control.height);
            memo->wrap(1);
            memo->textfont(kFont);
            memo->textsize(kMemoFontSize);
            memo->value(control.text.c_str());
            memo->position(0);
            widget = memo;
        }
        widget->labelfont(kFont);
        widget->labelsize(kFontSize);
    }
    window->end();
    window->user_data(this);
    window->callback([](Fl_Widget* w, void*) {
        // Escape must not end the program; only closing the window does.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        w->hide();
    });
    if (platform_->mainWindow == nullptr) platform_->mainWindow = window;
}

void TApplication::Run() {
    Fl_Double_Window* window = platform_->mainWindow;
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h);
    window->position(x + (w - window->w()) / 2, y + (h - window->h()) / 2);
    window->show();
    while (window->shown()) Fl::wait();
}

void TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const bool stop = (flags & MB_ICONSTOP) != 0;
    const int margin = 12, iconSize = 32, gap = 12, buttonW = 75, buttonH = 23;
    fl_font(kFont, kFontSize);
    int textW = 0, textH = 0;
    fl_measure(text.c_str(), textW, textH, 0);
    textH = std::max(textH, stop ? iconSize : 0);
    const int textX = margin + (stop ? iconSize + gap : 0);
    const int boxW = std::max(textX + textW + margin, buttonW + 2 * margin);
    const int boxH = margin + textH + gap + buttonH + margin;

    Fl_Double_Window box(boxW, boxH);
    box.copy_label(caption.c_str());
    if (stop) new StopIcon(margin, margin);
    auto* message = new Fl_Box(textX, margin, textW, textH);
    message->copy_label(text.c_str());
    message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_NOWRAP);
    message->labelfont(kFont);
    message->labelsize(kFontSize);
    auto* ok = new Button((boxW - buttonW) / 2, boxH - margin - buttonH, buttonW, buttonH, "OK");
    ok->shortcut(FL_Enter);
    ok->labelfont(kFont);
    ok->labelsize(kFontSize);
    ok->callback([](Fl_Widget* button, void*) { button->window()->hide(); });
    box.end();
    box.set_modal();

    Fl_Window* owner = platform_->mainWindow;
    if (owner != nullptr && owner->shown()) {
        box.position(owner->x() + (owner->w() - boxW) / 2, owner->y() + (owner->h() - boxH) / 2);
    } else {
        int x = 0, y = 0, w = 0, h = 0;
        Fl::screen_work_area(x, y, w, h);
        box.position(x + (w - boxW) / 2, y + (h - boxH) / 2);
    }
    // The run behind a notice is paused on the owner; the wait cursor would lie.
    platform_->SetBusy(false);
    box.show();
    ok->take_focus();
    while (box.shown()) Fl::wait();
}

}  // namespace tavrel
