// The application object on the Win32 API: starts the common controls, keeps
// the main window, runs the message loop and shows MessageBoxA. The windows
// and the progress box each have a file of their own.
#include "window/application.h"

#include <vector>

#include "language/win32/wide_text.h"
#include "window/main_form.h"
#include "window/win32/main_window.h"
#include "window/win32/task_dialog.h"
#include "window/win32/progress_box.h"
#include "window/win32/windows_api.h"
#include "words/run_progress.h"

namespace tavrel {
namespace {

std::string ExecutablePath() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

}  // namespace

namespace {

// While a box is up, the main window's controls take no input, and the window
// itself still hears a request to close it.
class HeldControls {
public:
    explicit HeldControls(Win32MainWindow* main) : main_(main) {
        if (main_ != nullptr) main_->HoldControls(true);
    }
    ~HeldControls() {
        if (main_ != nullptr) main_->HoldControls(false);
    }
    HeldControls(const HeldControls&) = delete;
    HeldControls& operator=(const HeldControls&) = delete;

private:
    Win32MainWindow* main_;
};

// The system's message box shows each sign with its own icon.
UINT SignFlag(BoxSign sign) {
    switch (sign) {
        case BoxSign::Stop: return MB_ICONSTOP;
        case BoxSign::Question: return MB_ICONQUESTION;
        case BoxSign::Warning: return MB_ICONWARNING;
        case BoxSign::NoSign: break;
    }
    return 0;
}

class Win32Platform final : public WindowPlatform {
public:
    explicit Win32Platform(TApplication& application) : application_(application) {}

    void Initialize() override {
        application_.Title = ApplicationTitleFromPath(ExecutablePath());
        instance_ = GetModuleHandleA(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        Win32MainWindow::RegisterWindowClass(instance_);
        RegisterProgressBoxClass(instance_);
    }

    void CreateMainWindow(TForm1& form) override {
        windows_.push_back(std::make_unique<Win32MainWindow>(form, application_, instance_));
        if (mainWindow_ == nullptr) mainWindow_ = windows_.front().get();
    }

    void Run() override {
        HWND window = MainHandle();
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        // The first control in tab order starts with the focus, as in a dialog.
        SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) mainWindow_->Dispatch(message, progressBox_);
    }

    void CloseMainWindow() override {
        if (mainWindow_ != nullptr) DestroyWindow(MainHandle());
    }

    // A question is a task dialog, whose Escape answers No and which can be
    // taken down when it no longer holds; the other boxes are the system's
    // own, with OK alone, which a WM_CLOSE takes down (see
    // DismissMenusAndBoxes).
    BoxAnswer ShowMessageBox(const std::string& text, const std::string& caption, BoxStyle style) override {
        const HeldControls held(mainWindow_);
        if (style.buttons != BoxButtons::Ok) {
            return ShowWin32Question(MainHandle(), text, caption, style.buttons == BoxButtons::YesNoDefaultNo,
                                     [this] { return application_.BoxesShouldLetGo(); });
        }
        const int closed = MessageBoxA(MainHandle(), text.c_str(), caption.c_str(), MB_OK | SignFlag(style.sign));
        return closed != 0 ? BoxAnswer::Ok : TApplication::kNoAnswer;
    }

    int ShowPortOfferBox(const std::string& text, const std::string& caption,
                         const std::vector<std::string>& offered) override {
        const HeldControls held(mainWindow_);
        return ShowWin32PortOfferBox(MainHandle(), text, caption, offered,
                                     [this] { return application_.BoxesShouldLetGo(); });
    }

    std::unique_ptr<ProgressBox> ShowProgressBox(const std::string& caption) override {
        Win32MainWindow* main = mainWindow_;
        return ShowWin32ProgressBox(instance_, MainHandle(), main->Font(), caption, progressBox_,
                                    [main](bool held) { main->HoldControls(held); }, application_);
    }

    void FocusMainWindowItself() override {
        if (mainWindow_ != nullptr) SetFocus(MainHandle());
    }

    // Above the main window again, and active: a box that closes hands the
    // activation to its owner, which would otherwise come up over the
    // progress box.
    bool FocusProgressBox() override {
        HWND box = progressBox_;
        if (box == nullptr) return false;
        SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetActiveWindow(box);
        return true;
    }

    // While a run lasts, a logoff or a shutdown that waits for it shows the
    // owner why (the main window refuses the session's end before the last
    // packet; see SessionMayEnd).
    void RunBegins(const std::string& port) override {
        HWND main = MainHandle();
        if (main == nullptr) return;
        SetTimer(main, Win32MainWindow::kRunRefreshTimer, 100, nullptr);
        ShutdownBlockReasonCreate(main, WideText(SessionHeldReason(port)).c_str());
    }

    void RunOver() override {
        HWND main = MainHandle();
        if (main == nullptr) return;
        KillTimer(main, Win32MainWindow::kRunRefreshTimer);
        ShutdownBlockReasonDestroy(main);
    }

    void DismissMenusAndBoxes() override {
        EndMenu();
        if (mainWindow_ != nullptr) mainWindow_->CloseBoxesOverIt();
    }

    void Wake() override { PostMessageA(MainHandle(), Win32MainWindow::kWakeMessage, 0, 0); }

private:
    HWND MainHandle() const { return mainWindow_ != nullptr ? mainWindow_->Handle() : nullptr; }

    TApplication& application_;
    HINSTANCE instance_ = nullptr;
    std::vector<std::unique_ptr<Win32MainWindow>> windows_;  // one per form; the first is the main one
    Win32MainWindow* mainWindow_ = nullptr;
    HWND progressBox_ = nullptr;  // while one is open
};

}  // namespace

TApplication::TApplication() : ownPlatform_(std::make_unique<Win32Platform>(*this)), platform_(ownPlatform_.get()) {}

}  // namespace tavrel
