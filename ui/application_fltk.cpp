// The application object on FLTK: the main window built from the form's
// description, message boxes sized to their text, and the progress box.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ui/application.h"
#include "ui/desktop_scale.h"
#include "ui/main_form.h"
#include "ui/window_icons_fltk.h"

namespace tavrel {
namespace {

// Close to the 8-point sans face the window was laid out for.
const Fl_Font kFont = FL_FREE_FONT;
const Fl_Fontsize kFontSize = 11;
// At 11 px the longest instruction line is wider than the memo, and a wrapped
// line pushes the last one out of sight; at 10 px all seven lines show whole.
const Fl_Fontsize kMemoFontSize = 10;

// Box layout, as a native dialog spaces it.
const int kMargin = 12, kGap = 12, kIconSize = 32, kButtonW = 75, kButtonH = 23;
const int kLongestLine = 460;

// The desktop's scale, read once at start-up; every length and font size
// laid out at 96 dots per inch goes through S.
double desktopScale = 1.0;
int S(int length) { return Scaled(length, desktopScale); }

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
            fl_rect(this->x() + S(3), this->y() + S(3), this->w() - S(6), this->h() - S(6));
        }
    }
};
using Button = SolidFocusButton<Fl_Button>;

// A button of the main window whose tooltip tells where its port goes. The
// texts are looked up again whenever the pointer comes onto any of the
// buttons, so an adapter plugged in meanwhile shows; all of them at once,
// since a tooltip already up moves to the next button before that button
// hears of the pointer.
class PortButton : public Button {
public:
    PortButton(int x, int y, int w, int h, std::function<std::string()> describe)
        : Button(x, y, w, h), describe_(std::move(describe)) {
        Refresh();
    }

protected:
    int handle(int event) override {
        if (event == FL_ENTER && parent() != nullptr) {
            for (int i = 0; i < parent()->children(); ++i) {
                if (auto* button = dynamic_cast<PortButton*>(parent()->child(i))) button->Refresh();
            }
        }
        return Button::handle(event);
    }

private:
    void Refresh() {
        if (describe_) copy_tooltip(describe_().c_str());
    }

    std::function<std::string()> describe_;
};

// The sign beside a box's text: a red disc with a white cross for an error,
// a yellow triangle for a warning, a blue disc with a question mark.
class SignIcon : public Fl_Widget {
public:
    SignIcon(int x, int y, unsigned iconFlags) : Fl_Widget(x, y, S(kIconSize), S(kIconSize)), flags_(iconFlags) {}

protected:
    void draw() override {
        if (flags_ == MB_ICONSTOP) {
            Disc(fl_rgb_color(0xD0, 0x20, 0x20), fl_rgb_color(0x90, 0x10, 0x10));
            fl_color(FL_WHITE);
            fl_line_style(FL_SOLID | FL_CAP_ROUND, S(3));
            fl_line(x() + S(11), y() + S(11), x() + S(21), y() + S(21));
            fl_line(x() + S(21), y() + S(11), x() + S(11), y() + S(21));
            fl_line_style(0);
        } else if (flags_ == MB_ICONWARNING) {
            fl_color(fl_rgb_color(0xF0, 0xC0, 0x20));
            fl_polygon(x() + S(16), y() + S(2), x() + S(31), y() + S(29), x() + S(1), y() + S(29));
            Mark("!");
        } else {
            Disc(fl_rgb_color(0x20, 0x60, 0xC0), fl_rgb_color(0x10, 0x40, 0x90));
            fl_color(FL_WHITE);
            Mark("?");
        }
    }

private:
    void Disc(Fl_Color fill, Fl_Color rim) const {
        fl_color(fill);
        fl_pie(x(), y(), w(), h(), 0, 360);
        fl_color(rim);
        fl_arc(x(), y(), w(), h(), 0, 360);
    }
    void Mark(const char* mark) const {
        fl_font(FL_HELVETICA_BOLD, S(20));
        fl_draw(mark, x(), y() + S(4), w(), h() - S(4), FL_ALIGN_CENTER);
    }

    unsigned flags_;
};

// A signal only writes its number here; the window's thread reads it from
// its event loop and ends the program in good order.
int signalPipe[2] = {-1, -1};

void OnEndingSignal(int signalNumber) {
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t ignored = write(signalPipe[1], &number, 1);
}

void CatchEndingSignals(TApplication& application) {
    // Without the pipe the signals keep their default action: the program
    // still ends, only not in good order.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = &OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
    Fl::add_fd(
        signalPipe[0], FL_READ,
        [](int fd, void* data) {
            unsigned char number = 0;
            if (read(fd, &number, 1) == 1) static_cast<TApplication*>(data)->EndForSignal(number);
        },
        &application);
}

// The one application, for the handlers the window system calls without one.
TApplication* theApplication = nullptr;

// With the display gone nothing can be shown or asked any more, and Xlib
// ends the program when this returns: stop a run in progress and wait until
// its port is released first.
int OnDisplayLost(Display*) {
    if (theApplication != nullptr) theApplication->StopActiveRun();
    _exit(1);
}

// FLTK drops a request to close the main window while a modal box is up, so
// the owner who closes it during a run would hear nothing back: ask instead.
int DispatchEvent(int event, Fl_Window* window) {
    if (event == FL_CLOSE && theApplication != nullptr && theApplication->RunInProgress() &&
        window->user_data() == theApplication) {
        theApplication->RequestClose();
        return 1;
    }
    return Fl::handle_(event, window);
}

std::string ExecutablePath() {
    std::error_code ignored;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return path.empty() ? std::string("tavrel") : path.string();
}

void UseBoxFont(Fl_Widget* widget) {
    widget->labelfont(kFont);
    widget->labelsize(S(kFontSize));
}

// Centred on the main window when it is up, else on the screen.
void PlaceOver(Fl_Window& box, Fl_Window* owner) {
    if (owner != nullptr && owner->shown()) {
        box.position(owner->x() + (owner->w() - box.w()) / 2, owner->y() + (owner->h() - box.h()) / 2);
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h);
    box.position(x + (w - box.w()) / 2, y + (h - box.h()) / 2);
}

// How the desktop knows our windows: by the class "tavrel", name and class
// alike, as the desktop entry's StartupWMClass says; and a box as a dialog of
// the main window, so that a window manager gives it no maximise button and
// keeps it over its owner. FLTK creates and maps a window in one go, so the
// hints follow at once; window managers heed them when they change.
void DeclareToTheDesktop(Fl_Window& window, Fl_Window* owner) {
    Display* display = fl_display;
    const Window id = fl_xid(&window);
    if (display == nullptr || id == 0) return;
    char name[] = "tavrel";
    XClassHint hint{name, name};
    XSetClassHint(display, id, &hint);
    if (owner != nullptr && owner != &window && owner->shown()) {
        XSetTransientForHint(display, id, fl_xid(owner));
        const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(display, id, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog),
                        1);
    }
    XFlush(display);
}

// After a box closes, a key still held or pressed again to dismiss it must
// not start a run: the focus goes to the main window itself, on no button.
// Tab brings it back to the buttons; a click works as ever.
void TakeFocusOffTheButtons(Fl_Window* mainWindow) {
    if (mainWindow != nullptr && mainWindow->shown()) Fl::focus(mainWindow);
}

class FltkProgressBox final : public ProgressBox {
public:
    FltkProgressBox(const std::string& caption, Fl_Window* owner)
        : owner_(owner), window_(S(kWidth), S(kHeight)) {
        window_.copy_label(caption.c_str());
        const int inner = S(kWidth - 2 * kMargin);
        heading_ = new Fl_Box(S(kMargin), S(kMargin), inner, S(30));
        heading_->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_NOWRAP);
        bar_ = new Fl_Progress(S(kMargin), S(48), inner, S(18));
        bar_->minimum(0);
        bar_->maximum(1);
        bar_->selection_color(fl_rgb_color(0x30, 0x90, 0x40));
        status_ = new Fl_Box(S(kMargin), S(70), inner, S(18));
        status_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_NOWRAP);
        cancel_ = new Button(S(kWidth - kMargin - kButtonW), S(kHeight - kMargin - kButtonH), S(kButtonW), S(kButtonH),
                             "Cancel");
        cancel_->callback([](Fl_Widget*, void* self) { static_cast<FltkProgressBox*>(self)->pressed_ = true; }, this);
        for (Fl_Widget* w : {static_cast<Fl_Widget*>(heading_), static_cast<Fl_Widget*>(bar_),
                             static_cast<Fl_Widget*>(status_), static_cast<Fl_Widget*>(cancel_)}) {
            UseBoxFont(w);
        }
        window_.end();
        // Escape and the close button cancel; the box itself closes only when
        // the run is over.
        window_.callback([](Fl_Widget*, void* self) { static_cast<FltkProgressBox*>(self)->pressed_ = true; }, this);
        window_.set_modal();
        PlaceOver(window_, owner);
        window_.show();
        DeclareToTheDesktop(window_, owner);
        cancel_->take_focus();
    }
    ~FltkProgressBox() override {
        window_.hide();
        TakeFocusOffTheButtons(owner_);
    }

    void Show(const ProgressView& view) override {
        SetLabel(heading_, view.heading);
        SetLabel(status_, view.status);
        bar_->value(static_cast<float>(std::clamp(view.fraction, 0.0, 1.0)));
        if (view.cancellable && !cancel_->visible()) cancel_->show();
        if (!view.cancellable && cancel_->visible()) cancel_->hide();
    }

    bool CancelPressed() const override { return pressed_; }

private:
    static constexpr int kWidth = 320, kHeight = 131;

    static void SetLabel(Fl_Widget* widget, const std::string& text) {
        if (widget->label() == nullptr || text != widget->label()) widget->copy_label(text.c_str());
    }

    Fl_Window* owner_;
    Fl_Double_Window window_;
    Fl_Box* heading_;
    Fl_Progress* bar_;
    Fl_Box* status_;
    Fl_Button* cancel_;
    bool pressed_ = false;
};

}  // namespace

struct TApplication::Platform {
    Fl_Double_Window* mainWindow = nullptr;
};

TApplication::TApplication() : platform_(std::make_unique<Platform>()) {}

TApplication::~TApplication() { delete platform_->mainWindow; }

void TApplication::Initialize() {
    Title = ApplicationTitleFromPath(ExecutablePath());
    Fl::lock();  // lets the erase's worker thread wake this one with Fl::awake
    CatchEndingSignals(*this);
    Fl::scheme("gtk+");
    Fl::set_font(kFont, " Liberation Sans");
    fl_open_display();
    const char* resources = XResourceManagerString(fl_display);
    desktopScale = DesktopScale(resources != nullptr ? resources : "", std::getenv("GDK_SCALE"),
                                std::getenv("QT_SCALE_FACTOR"));
    FL_NORMAL_SIZE = S(kFontSize);
    Fl_Tooltip::size(S(kFontSize));
    UseTheWindowIcons();
}

void TApplication::CreateForm(std::unique_ptr<TForm1>& form) {
    form = std::make_unique<TForm1>(*this);
    auto* window = new Fl_Double_Window(S(TForm1::ClientWidth), S(TForm1::ClientHeight));
    window->copy_label(form->Caption.c_str());
    for (Control& control : form->Controls) {
        Fl_Widget* widget = nullptr;
        if (control.kind == ControlKind::Button) {
            widget = new PortButton(S(control.left), S(control.top), S(control.width), S(control.height),
                                    control.tooltip);
            widget->copy_label(control.text.c_str());
            widget->callback(
                [](Fl_Widget* button, void* data) {
                    auto* self = static_cast<TApplication*>(button->window()->user_data());
                    self->HandleEvent(static_cast<const Control*>(data)->onClick);
                },
                &control);
        } else {
            auto* memo = new Fl_Multiline_Input(S(control.left), S(control.top), S(control.width), S(control.height));
            memo->wrap(1);
            memo->textfont(kFont);
            memo->textsize(S(kMemoFontSize));
            memo->value(control.text.c_str());
            memo->position(0);
            widget = memo;
        }
        UseBoxFont(widget);
    }
    window->end();
    window->user_data(this);
    window->callback([](Fl_Widget* w, void*) {
        // Escape must not end the program; only closing the window does.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        static_cast<TApplication*>(w->user_data())->RequestClose();
    });
    if (platform_->mainWindow == nullptr) platform_->mainWindow = window;
}

void TApplication::Run() {
    Fl_Double_Window* window = platform_->mainWindow;
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_work_area(x, y, w, h);
    window->position(x + (w - window->w()) / 2, y + (h - window->h()) / 2);
    window->show();
    DeclareToTheDesktop(*window, nullptr);
    theApplication = this;
    Fl::event_dispatch(&DispatchEvent);
    XSetIOErrorHandler(&OnDisplayLost);  // after FLTK has set its own, on opening the display
    while (window->shown()) Fl::wait();
}

void TApplication::CloseMainWindow() {
    if (platform_->mainWindow != nullptr) platform_->mainWindow->hide();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const unsigned sign = flags & 0xF0u;
    const bool yesNo = (flags & 0x0Fu) == MB_YESNO;
    fl_font(kFont, S(kFontSize));
    // Long lines wrap, as in a native box, rather than widen it off the screen.
    int textW = S(kLongestLine), textH = 0;
    fl_measure(text.c_str(), textW, textH, 0);
    const int margin = S(kMargin), gap = S(kGap), iconSize = S(kIconSize), buttonW = S(kButtonW), buttonH = S(kButtonH);
    textH = std::max(textH, sign != 0 ? iconSize : 0);
    const int textX = margin + (sign != 0 ? iconSize + gap : 0);
    const int buttons = yesNo ? 2 : 1;
    const int buttonsW = buttons * buttonW + (buttons - 1) * S(6);
    const int boxW = std::max(textX + textW + margin, buttonsW + 2 * margin);
    const int boxH = margin + textH + gap + buttonH + margin;

    Fl_Double_Window box(boxW, boxH);
    box.copy_label(caption.c_str());
    if (sign != 0) new SignIcon(margin, margin, sign);
    auto* message = new Fl_Box(textX, margin, textW, textH);
    message->copy_label(text.c_str());
    message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    UseBoxFont(message);

    // The answer is the button pressed; Escape or the close button give the
    // last one (OK, or No).
    struct Choice {
        const char* label;
        int answer;
        int* chosen;
        Fl_Button* button;
    };
    int answer = yesNo ? IDNO : IDOK;
    std::vector<Choice> choices =
        yesNo ? std::vector<Choice>{{"Yes", IDYES, &answer, nullptr}, {"No", IDNO, &answer, nullptr}}
              : std::vector<Choice>{{"OK", IDOK, &answer, nullptr}};
    int left = (boxW - buttonsW) / 2;
    for (Choice& choice : choices) {
        choice.button = new Button(left, boxH - margin - buttonH, buttonW, buttonH, choice.label);
        UseBoxFont(choice.button);
        choice.button->callback(
            [](Fl_Widget* button, void* data) {
                const auto* chosen = static_cast<const Choice*>(data);
                *chosen->chosen = chosen->answer;
                button->window()->hide();
            },
            &choice);
        left += buttonW + S(6);
    }
    box.end();
    box.set_modal();
    PlaceOver(box, platform_->mainWindow);
    box.show();
    DeclareToTheDesktop(box, platform_->mainWindow);
    Fl_Button* initial = (flags & MB_DEFBUTTON2) != 0 && choices.size() > 1 ? choices[1].button : choices[0].button;
    initial->shortcut(FL_Enter);
    initial->take_focus();
    while (box.shown() && !Ending()) Fl::wait();
    TakeFocusOffTheButtons(platform_->mainWindow);
    return answer;
}

std::unique_ptr<ProgressBox> TApplication::OpenProgressBox(const std::string& caption) {
    return std::make_unique<FltkProgressBox>(caption, platform_->mainWindow);
}

void TApplication::ProcessEvents(std::chrono::milliseconds atMost) {
    Fl::wait(static_cast<double>(atMost.count()) / 1000.0);
}

void TApplication::Wake() { Fl::awake(); }

}  // namespace tavrel
