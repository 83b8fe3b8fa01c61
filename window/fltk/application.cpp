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

// How often a run's progress box moves on when the run says nothing.
constexpr double kRefreshSeconds = 0.1;

void OnRunWoken(void* application) { static_cast<TApplication*>(application)->StepTheRun(); }

void OnRefresh(void* application) {
    static_cast<TApplication*>(application)->Wake();
    Fl::repeat_timeout(kRefreshSeconds, &OnRefresh, application);
}

class FltkPlatform final : public WindowPlatform {
public:
    explicit FltkPlatform(TApplication& application) : application_(application) {}

    void Initialize() override {
        application_.Title = ApplicationTitleFromPath(ExecutablePath());
        TakeFltksOptionsWithoutTheirFiles();
        Fl::lock();  // lets the erase's worker thread wake this one with Fl::awake
        ending_ = std::make_unique<EndingWatch>(application_);
        look_ = TakeTheDesktopsLook();
        UseTheWindowIcons();
    }

    void CreateMainWindow(TForm1& form) override {
        windows_.push_back(std::make_unique<FltkMainWindow>(form, application_, look_));
        if (mainWindow_ == nullptr) mainWindow_ = windows_.front().get();
    }

    void Run() override {
        Fl_Window& window = *mainWindow_;
        PlaceOver(window, nullptr);
        window.show();
        DeclareToTheDesktop(window, nullptr);
        RouteEveryCloseToTheRuleBook();
        ending_->AlsoOnDisplayLoss();
        ending_->AlsoWhenTheMainWindowIsDestroyed();
        while (window.shown()) Fl::wait();
    }

    void CloseMainWindow() override {
        if (mainWindow_ != nullptr) mainWindow_->hide();
    }

    BoxAnswer ShowMessageBox(const std::string& text, const std::string& caption, BoxStyle style) override {
        return ShowFltkMessageBox(text, caption, style, look_, mainWindow_, application_);
    }

    int ShowPortOfferBox(const std::string& text, const std::string& caption,
                         const std::vector<std::string>& offered) override {
        return ShowFltkPortOfferBox(text, caption, offered, look_, mainWindow_, application_);
    }

    std::unique_ptr<ProgressBox> ShowProgressBox(const std::string& caption) override {
        return ShowFltkProgressBox(caption, look_, mainWindow_, progressBox_, application_);
    }

    bool FocusProgressBox() override {
        if (progressBox_ == nullptr) return false;
        progressBox_->show();  // raised above the main window, and focused
        return true;
    }

    void RunBegins(const std::string&) override { Fl::add_timeout(kRefreshSeconds, &OnRefresh, &application_); }
    void RunOver() override { Fl::remove_timeout(&OnRefresh, &application_); }

    // An open popup menu holds the pointer and the keyboard in a loop of its
    // own, which only its own keys end: it hears Escape, as from the owner.
    // Boxes look at BoxesShouldLetGo each time their loop wakes.
    void DismissMenusAndBoxes() override {
        if (Fl_Window* menu = Fl::grab()) {
            const int key = Fl::e_keysym;
            Fl::e_keysym = FL_Escape;
            Fl::handle(FL_KEYBOARD, menu);
            Fl::e_keysym = key;
        }
        Fl::awake();
    }

    void FocusMainWindowItself() override {
        if (mainWindow_ != nullptr) mainWindow_->TakeTheFocusOffTheButtons();
    }

    // The run's step is taken on the window's thread, from whatever loop runs.
    void Wake() override { Fl::awake(&OnRunWoken, &application_); }

private:
    TApplication& application_;
    FltkLook look_;
    std::unique_ptr<EndingWatch> ending_;
    std::vector<std::unique_ptr<FltkMainWindow>> windows_;  // one per form; the first is the main one
    FltkMainWindow* mainWindow_ = nullptr;
    Fl_Window* progressBox_ = nullptr;  // while one is open
};

}  // namespace

TApplication::TApplication() : ownPlatform_(std::make_unique<FltkPlatform>(*this)), platform_(ownPlatform_.get()) {}

}  // namespace tavrel
