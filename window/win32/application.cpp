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

struct TApplication::Platform {
    HINSTANCE instance = nullptr;
    std::vector<std::unique_ptr<Win32MainWindow>> windows;  // one per form; the first is the main one
    Win32MainWindow* mainWindow = nullptr;
    HWND progressBox = nullptr;  // while one is open

    HWND MainHandle() const { return mainWindow != nullptr ? mainWindow->Handle() : nullptr; }
};

TApplication::TApplication() : platform_(std::make_unique<Platform>()) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    Title = ApplicationTitleFromPath(ExecutablePath());
    platform_->instance = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    Win32MainWindow::RegisterWindowClass(platform_->instance);
    RegisterProgressBoxClass(platform_->instance);
}

void TApplication::CreateForm(std::unique_ptr<TForm1>& form) {
    form = std::make_unique<TForm1>(*this);
    platform_->windows.push_back(std::make_unique<Win32MainWindow>(*form, *this, platform_->instance));
    if (platform_->mainWindow == nullptr) platform_->mainWindow = platform_->windows.front().get();
}

void TApplication::Run() {
    HWND window = platform_->MainHandle();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // The first control in tab order starts with the focus, as in a dialog.
    SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) platform_->mainWindow->Dispatch(message, platform_->progressBox);
}

void TApplication::CloseMainWindow() {
    if (platform_->mainWindow != nullptr) DestroyWindow(platform_->MainHandle());
}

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

}  // namespace

namespace {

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

}  // namespace

// A question is a task dialog, whose Escape answers No and which can be taken
// down when it no longer holds; the other boxes are the system's own, with OK
// alone, which a WM_CLOSE takes down (see DismissMenusAndBoxes).
BoxAnswer TApplication::ShowMessageBox(const std::string& text, const std::string& caption, BoxStyle style) {
    const HeldControls held(platform_->mainWindow);
    if (style.buttons != BoxButtons::Ok) {
        return ShowWin32Question(platform_->MainHandle(), text, caption, style.buttons == BoxButtons::YesNoDefaultNo,
                                 [this] { return BoxesShouldLetGo(); });
    }
    const int closed = MessageBoxA(platform_->MainHandle(), text.c_str(), caption.c_str(), MB_OK | SignFlag(style.sign));
    return closed != 0 ? BoxAnswer::Ok : kNoAnswer;
}

int TApplication::ShowPortOfferBox(const std::string& text, const std::string& caption,
                                   const std::vector<std::string>& offered) {
    const HeldControls held(platform_->mainWindow);
    return ShowWin32PortOfferBox(platform_->MainHandle(), text, caption, offered,
                                 [this] { return BoxesShouldLetGo(); });
}

std::unique_ptr<ProgressBox> TApplication::ShowProgressBox(const std::string& caption) {
    Win32MainWindow* main = platform_->mainWindow;
    return ShowWin32ProgressBox(platform_->instance, platform_->MainHandle(), main->Font(), caption,
                                platform_->progressBox, [main](bool held) { main->HoldControls(held); }, *this);
}

void TApplication::FocusMainWindowItself() {
    if (platform_->mainWindow != nullptr) SetFocus(platform_->MainHandle());
}

// Above the main window again, and active: a box that closes hands the
// activation to its owner, which would otherwise come up over the progress box.
bool TApplication::FocusProgressBox() {
    HWND box = platform_->progressBox;
    if (box == nullptr) return false;
    SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(box);
    return true;
}

// Called as a run starts and as it ends. While it lasts, a logoff or a
// shutdown that waits for it shows the owner why (the main window refuses
// the session's end before the last packet; see SessionMayEnd).
void TApplication::TickWhileARunLasts(bool on) {
    HWND main = platform_->MainHandle();
    if (main == nullptr) return;
    if (on) {
        SetTimer(main, Win32MainWindow::kRunTickTimer, 100, nullptr);
        ShutdownBlockReasonCreate(main, WideText(SessionHeldReason(run_->Port())).c_str());
    } else {
        KillTimer(main, Win32MainWindow::kRunTickTimer);
        ShutdownBlockReasonDestroy(main);
    }
}

void TApplication::DismissMenusAndBoxes() {
    EndMenu();
    if (platform_->mainWindow != nullptr) platform_->mainWindow->CloseBoxesOverIt();
}

void TApplication::ProcessEvents(std::chrono::milliseconds atMost) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(atMost.count()), QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // For the outer loop, which ends the program once the run is over.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        platform_->mainWindow->Dispatch(message, platform_->progressBox);
    }
}

void TApplication::Wake() { PostMessageA(platform_->MainHandle(), Win32MainWindow::kWakeMessage, 0, 0); }

}  // namespace tavrel
