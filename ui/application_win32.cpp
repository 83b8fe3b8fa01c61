// The application object on the Win32 API: the main window with native
// controls built from the form's description, and MessageBoxA.
//
// application.h comes before <windows.h>: the header's MessageBox and MB_*
// names would otherwise be rewritten by the Windows macros of the same names.
#include "ui/application.h"
#include "ui/main_form.h"

#include <windows.h>
#undef MessageBox

namespace tavrel {
namespace {

const char kWindowClass[] = "TForm1";

std::string ExecutablePath() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

// Windows wants CR LF between the lines of a multi-line edit control.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

struct TApplication::Platform {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HFONT font = nullptr;
    TForm1* mainForm = nullptr;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

LRESULT CALLBACK TApplication::Platform::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* application = reinterpret_cast<TApplication*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
        case WM_COMMAND:
            if (application != nullptr && HIWORD(wParam) == BN_CLICKED) {
                const auto index = static_cast<std::size_t>(LOWORD(wParam)) - 1;
                auto& controls = application->platform_->mainForm->Controls;
                if (index < controls.size() && controls[index].onClick) {
                    // The run blocks this thread for seconds; say so.
                    const HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
                    application->HandleEvent(controls[index].onClick);
                    SetCursor(previous);
                }
                return 0;
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TApplication::TApplication() : platform_(std::make_unique<Platform>()) {}

TApplication::~TApplication() {
    if (platform_->font != nullptr) DeleteObject(platform_->font);
}

void TApplication::Initialize() {
    Title = ApplicationTitleFromPath(ExecutablePath());
    platform_->instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &Platform::WindowProc;
    windowClass.hInstance = platform_->instance;
    windowClass.hIcon = LoadIconA(platform_->instance, "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    platform_->font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

void TApplication::CreateForm(std::unique_ptr<TForm1>& form) {
    form = std::make_unique<TForm1>(*this);
    RECT workArea{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const int left = workArea.left + (workArea.right - workArea.left - TForm1::Width) / 2;
    const int top = workArea.top + (workArea.bottom - workArea.top - TForm1::Height) / 2;
    HWND window = CreateWindowExA(0, kWindowClass, form->Caption.c_str(), WS_OVERLAPPEDWINDOW, left, top,
                                  TForm1::Width, TForm1::Height, nullptr, nullptr, platform_->instance, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    int id = 1;
    for (const Control& control : form->Controls) {
        const bool button = control.kind == ControlKind::Button;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                            (button ? BS_PUSHBUTTON : ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL);
        HWND child = CreateWindowExA(button ? 0 : WS_EX_CLIENTEDGE, button ? "BUTTON" : "EDIT",
                                     button ? control.text.c_str() : WithCrLf(control.text).c_str(), style,
                                     control.left, control.top, control.width, control.height, window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), platform_->instance, nullptr);
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(platform_->font), FALSE);
    }
    if (platform_->mainWindow == nullptr) {
        platform_->mainWindow = window;
        platform_->mainForm = form.get();
    }
}

void TApplication::Run() {
    HWND window = platform_->mainWindow;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // The first control in tab order starts with the focus, as in a dialog.
    SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(window, &message)) continue;  // Tab, Enter and arrows as in a dialog
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    MessageBoxA(platform_->mainWindow, text.c_str(), caption.c_str(), flags);
}

}  // namespace tavrel
