// The application object on FLTK: starts the window system, keeps the main
// window, and runs the event loop. The windows, the boxes and the end of the
// program on signals each have a file of their own.
#include <FL/Fl.H>

#include <filesystem>
#include <system_error>
#include <vector>

#include "window/application.h"
#include "window/fltk/box_window.h"
#include "window/fltk/ending.h"
#include "window/fltk/fltk_options.h"
#include "window/fltk/look.h"
#include "window/main_form.h"
#include "window/fltk/main_window.h"
#include "window/fltk/message_box.h"
#include "window/fltk/progress_box.h"
#include "window/fltk/window_icons.h"
#include "window/fltk/window_identity.h"

namespace tavrel {
namespace {

std::string ExecutablePath() {
    std::error_code ignored;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return path.empty() ? std::string("tavrel") : path.string();
}

}  // namespace

struct TApplication::Platform {
    FltkLook look;
    std::unique_ptr<EndingWatch> ending;
    std::vector<std::unique_ptr<FltkMainWindow>> windows;  // one per form; the first is the main one
    FltkMainWindow* mainWindow = nullptr;
    Fl_Window* progressBox = nullptr;  // while one is open
};

namespace {

// How often a run's progress box moves on from whatever loop is waiting.
constexpr double kTickSeconds = 0.1;

void OnRunWoken(void* application) { static_cast<TApplication*>(application)->TickActiveRun(); }

void OnRunTick(void* application) {
    static_cast<TApplication*>(application)->TickActiveRun();
    Fl::repeat_timeout(kTickSeconds, &OnRunTick, application);
}

}  // namespace

TApplication::TApplication() : platform_(std::make_unique<Platform>()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    Title = ApplicationTitleFromPath(ExecutablePath());
    TakeFltksOptionsWithoutTheirFiles();
    Fl::lock();  // lets the erase's worker thread wake this one with Fl::awake
    platform_->ending = std::make_unique<EndingWatch>(*this);
    platform_->look = TakeTheDesktopsLook();
    UseTheWindowIcons();
}

void TApplication::CreateForm(std::unique_ptr<TForm1>& form) {
    form = std::make_unique<TForm1>(*this);
    platform_->windows.push_back(std::make_unique<FltkMainWindow>(*form, *this, platform_->look));
    if (platform_->mainWindow == nullptr) platform_->mainWindow = platform_->windows.front().get();
}

void TApplication::Run() {
    Fl_Window& window = *platform_->mainWindow;
    PlaceOver(window, nullptr);
    window.show();
    DeclareToTheDesktop(window, nullptr);
    AskBeforeClosingDuringARun();
    platform_->ending->AlsoOnDisplayLoss();
    platform_->ending->AlsoWhenTheMainWindowIsDestroyed();
    while (window.shown()) Fl::wait();
}

void TApplication::CloseMainWindow() {
    if (platform_->mainWindow != nullptr) platform_->mainWindow->hide();
}

BoxAnswer TApplication::ShowMessageBox(const std::string& text, const std::string& caption, BoxStyle style) {
    return ShowFltkMessageBox(text, caption, style, platform_->look, platform_->mainWindow, *this);
}

int TApplication::ShowPortOfferBox(const std::string& text, const std::string& caption,
                                   const std::vector<std::string>& offered) {
    return ShowFltkPortOfferBox(text, caption, offered, platform_->look, platform_->mainWindow, *this);
}

std::unique_ptr<ProgressBox> TApplication::ShowProgressBox(const std::string& caption) {
    return ShowFltkProgressBox(caption, platform_->look, platform_->mainWindow, platform_->progressBox, *this);
}

bool TApplication::FocusProgressBox() {
    if (platform_->progressBox == nullptr) return false;
    platform_->progressBox->show();  // raised above the main window, and focused
    return true;
}

void TApplication::TickWhileARunLasts(bool on) {
    if (on) {
        Fl::add_timeout(kTickSeconds, &OnRunTick, this);
    } else {
        Fl::remove_timeout(&OnRunTick, this);
    }
}

// An open popup menu holds the pointer and the keyboard in a loop of its
// own, which only its own keys end: it hears Escape, as from the owner.
// Boxes look at BoxesShouldLetGo each time their loop wakes.
void TApplication::DismissMenusAndBoxes() {
    if (Fl_Window* menu = Fl::grab()) {
        const int key = Fl::e_keysym;
        Fl::e_keysym = FL_Escape;
        Fl::handle(FL_KEYBOARD, menu);
        Fl::e_keysym = key;
    }
    Fl::awake();
}

void TApplication::FocusMainWindowItself() {
    if (platform_->mainWindow != nullptr) platform_->mainWindow->TakeTheFocusOffTheButtons();
}

void TApplication::ProcessEvents(std::chrono::milliseconds atMost) {
    Fl::wait(static_cast<double>(atMost.count()) / 1000.0);
}

// The run's step is taken on the window's thread, from whatever loop runs.
void TApplication::Wake() { Fl::awake(&OnRunWoken, this); }

}  // namespace tavrel
