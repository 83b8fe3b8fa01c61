// The application object on the Win32 API: the main window with native
// controls built from the form's description, MessageBoxA, and the progress
// box with the common controls' progress bar.
//
// application.h comes before <windows.h>: the header's MessageBox and MB_*
// names would otherwise be rewritten by the Windows macros of the same names.
#include "ui/application.h"
#include "ui/desktop_scale.h"
#include "ui/main_form.h"

#include <windows.h>
#include <commctrl.h>
#undef MessageBox

#include <algorithm>
#include <vector>

namespace tavrel {
namespace {

const char kWindowClass[] = "TForm1";
const char kProgressClass[] = "TavrelProgress";

// Control IDs clear of the dialog manager's own (IDOK 1, IDCANCEL 2, ...):
// with 1 and 2, IsDialogMessage turned Return and Escape into clicks on the
// first two buttons.
constexpr int kFirstControlId = 100;

// Posted by the erase's worker thread to wake the window's thread.
constexpr UINT kWakeMessage = WM_APP + 1;

std::string ExecutablePath() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

// Windows wants CR LF between the lines of a multi-line control.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool IsButton(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return lstrcmpiA(className, "BUTTON") == 0;
}

// Return and Escape start nothing in the main window: a run begins only with
// a click, or Space on the focused button.
bool IsReturnOrEscapeForAButtonOf(HWND mainWindow, const MSG& message) {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
    return key && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) &&
           GetParent(message.hwnd) == mainWindow && IsButton(message.hwnd);
}

// The dots per inch of the screen the window is on, or of the system before
// there is a window; 96 is 100 %.
int DpiOf(HWND window) {
    HDC screen = GetDC(window);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(window, screen);
    return dpi > 0 ? dpi : 96;
}

double ScaleAt(int dpi) { return dpi / 96.0; }

// The dialog font as a native dialog picks it: "MS Shell Dlg", 8 points,
// which Windows maps to its 8-point sans and Wine to a face whose metrics
// keep the instructions' lines whole.
HFONT DialogFontOfHeight(int pixels) {
    return CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Shell Dlg");
}

HFONT DialogFont(int dpi) { return DialogFontOfHeight(MulDiv(8, dpi, 72)); }

// Whether every line of the text (split at '\n') fits the edit control's
// formatting rectangle in the font, across and down, so that none wraps or is
// cut off.
bool LinesFit(HWND edit, HFONT font, const std::string& text) {
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT room{};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    HDC dc = GetDC(edit);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    bool fits = true;
    int lines = 0;
    for (std::size_t start = 0; start <= text.size(); ++lines) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.data() + start, static_cast<int>(end - start), &extent);
        fits = fits && extent.cx <= room.right - room.left;
        start = end + 1;
    }
    fits = fits && lines * metrics.tmHeight <= room.bottom - room.top;
    SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    return fits;
}

// The dialog font for the memo, a pixel or two smaller where the face the
// system puts in its place (Wine's, say) is wider than the one the window was
// laid out for. Where the dialog font fits, as on Windows, it is that font.
HFONT MemoFont(HWND memo, const std::string& text, int dpi) {
    const int designed = MulDiv(8, dpi, 72);
    for (int pixels = designed; pixels > designed * 3 / 4; --pixels) {
        HFONT font = DialogFontOfHeight(pixels);
        if (LinesFit(memo, font, text)) return font;
        DeleteObject(font);
    }
    return DialogFontOfHeight(designed * 3 / 4);
}

void CentreOver(HWND window, HWND owner) {
    RECT box{}, over{};
    GetWindowRect(window, &box);
    if (owner == nullptr || !GetWindowRect(owner, &over)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &over, 0);
    const int w = box.right - box.left, h = box.bottom - box.top;
    SetWindowPos(window, nullptr, over.left + (over.right - over.left - w) / 2,
                 over.top + (over.bottom - over.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// After a box closes, a key still held or pressed again to dismiss it must
// not start a run: the focus goes to the main window itself, on no button.
// Tab brings it back to the buttons; a click works as ever.
void TakeFocusOffTheButtons(HWND mainWindow) {
    if (mainWindow != nullptr) SetFocus(mainWindow);
}

class Win32ProgressBox final : public ProgressBox {
public:
    // While it is open, the box is known at `openBox`, so that its keys go
    // through its dialog manager.
    Win32ProgressBox(HINSTANCE instance, HWND owner, HFONT font, const std::string& caption,
                     Win32ProgressBox*& openBox)
        : owner_(owner), openBox_(openBox) {
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        const DWORD exStyle = WS_EX_DLGMODALFRAME;
        scale_ = ScaleAt(DpiOf(owner));
        RECT frame{0, 0, S(kWidth), S(kHeight)};
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        window_ = CreateWindowExA(exStyle, kProgressClass, caption.c_str(), style, 0, 0, frame.right - frame.left,
                                  frame.bottom - frame.top, owner, nullptr, instance, nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        const int inner = kWidth - 2 * kMargin;
        heading_ = Child("STATIC", SS_LEFT | SS_NOPREFIX, kMargin, kMargin, inner, 30, 0, font);
        bar_ = Child(PROGRESS_CLASSA, 0, kMargin, 48, inner, 18, 0, font);
        SendMessageA(bar_, PBM_SETRANGE32, 0, kBarSteps);
        status_ = Child("STATIC", SS_LEFT | SS_NOPREFIX, kMargin, 70, inner, 18, 0, font);
        cancel_ = Child("BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, kWidth - kMargin - kButtonW, kHeight - kMargin - kButtonH,
                        kButtonW, kButtonH, IDCANCEL, font);
        SetWindowTextA(cancel_, "Cancel");
        CentreOver(window_, owner);
        // Modal: the owner takes no input while the box is up.
        EnableWindow(owner_, FALSE);
        ShowWindow(window_, SW_SHOWNORMAL);
        SetFocus(cancel_);
        openBox_ = this;
    }
    ~Win32ProgressBox() override {
        openBox_ = nullptr;
        // The owner first, so that it, not some other program, is activated.
        EnableWindow(owner_, TRUE);
        DestroyWindow(window_);
        TakeFocusOffTheButtons(owner_);
    }
    Win32ProgressBox(const Win32ProgressBox&) = delete;
    Win32ProgressBox& operator=(const Win32ProgressBox&) = delete;

    void Show(const ProgressView& view) override {
        SetText(heading_, view.heading);
        SetText(status_, view.status);
        const auto position = static_cast<WPARAM>(std::clamp(view.fraction, 0.0, 1.0) * kBarSteps);
        if (static_cast<WPARAM>(SendMessageA(bar_, PBM_GETPOS, 0, 0)) != position) {
            SendMessageA(bar_, PBM_SETPOS, position, 0);
        }
        if (view.cancellable != (IsWindowVisible(cancel_) != FALSE)) {
            ShowWindow(cancel_, view.cancellable ? SW_SHOW : SW_HIDE);
        }
    }

    bool CancelPressed() const override { return pressed_; }

    HWND Window() const { return window_; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Win32ProgressBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        const bool cancel = (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE;
        if (cancel) {
            // Escape, the button and the close box all cancel; the box itself
            // closes only when the run is over.
            if (self != nullptr) self->pressed_ = true;
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

private:
    static constexpr int kWidth = 320, kHeight = 131, kMargin = 12, kButtonW = 75, kButtonH = 23;
    static constexpr int kBarSteps = 1000;

    int S(int length) const { return Scaled(length, scale_); }

    // At a place laid out at 96 dots per inch, scaled to the screen's.
    HWND Child(const char* windowClass, DWORD style, int x, int y, int w, int h, int id, HFONT font) const {
        HWND child = CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, S(x), S(y), S(w), S(h), window_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return child;
    }

    static void SetText(HWND control, const std::string& text) {
        const std::string wanted = WithCrLf(text);
        char current[512] = {};
        GetWindowTextA(control, current, sizeof current);
        if (wanted != current) SetWindowTextA(control, wanted.c_str());
    }

    HWND owner_;
    double scale_ = 1.0;
    Win32ProgressBox*& openBox_;
    HWND window_ = nullptr;
    HWND heading_ = nullptr, bar_ = nullptr, status_ = nullptr, cancel_ = nullptr;
    bool pressed_ = false;
};

}  // namespace

struct TApplication::Platform {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HFONT font = nullptr;
    HFONT memoFont = nullptr;
    TForm1* mainForm = nullptr;
    Win32ProgressBox* progressBox = nullptr;  // while one is open
    std::vector<HWND> controls;  // in the form's order
    int dpi = 96;
    HWND tooltips = nullptr;
    std::string tooltipText;  // the text last shown, held while the tooltip shows it

    // Each button's tooltip asks for its text when it is about to show, so it
    // tells where the port goes right now.
    void AddTooltip(HWND window, HWND button) {
        if (tooltips == nullptr) {
            tooltips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                       instance, nullptr);
            SendMessageA(tooltips, TTM_SETMAXTIPWIDTH, 0, 400);
        }
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(button);
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(tooltips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }

    // Every control at its place and the font at its size for the screen's
    // dots per inch: the form is laid out at 96, where nothing changes.
    void LayOut(int newDpi) {
        dpi = newDpi;
        const double scale = ScaleAt(dpi);
        const HFONT previous[] = {font, memoFont};
        font = DialogFont(dpi);
        memoFont = nullptr;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Control& c = mainForm->Controls[i];
            MoveWindow(controls[i], Scaled(c.left, scale), Scaled(c.top, scale), Scaled(c.width, scale),
                       Scaled(c.height, scale), TRUE);
            HFONT used = font;
            if (c.kind == ControlKind::Memo) used = memoFont = MemoFont(controls[i], c.text, dpi);
            SendMessageA(controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(used), TRUE);
        }
        for (HFONT old : previous) {
            if (old != nullptr) DeleteObject(old);
        }
    }

    void FillTooltip(NMTTDISPINFOA& request) {
        const int index = GetDlgCtrlID(reinterpret_cast<HWND>(request.hdr.idFrom)) - kFirstControlId;
        const auto& controls = mainForm->Controls;
        tooltipText.clear();
        if (index >= 0 && static_cast<std::size_t>(index) < controls.size() && controls[index].tooltip) {
            tooltipText = controls[index].tooltip();
        }
        request.lpszText = tooltipText.data();
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // One message through the dialog manager of whichever box it is for,
    // then to its window.
    void Dispatch(MSG& message) const {
        if (IsReturnOrEscapeForAButtonOf(mainWindow, message)) return;
        if (progressBox != nullptr && IsDialogMessageA(progressBox->Window(), &message)) return;
        if (IsDialogMessageA(mainWindow, &message)) return;  // Tab and arrows as in a dialog
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
};

LRESULT CALLBACK TApplication::Platform::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* application = reinterpret_cast<TApplication*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
        case WM_COMMAND:
            if (application != nullptr && HIWORD(wParam) == BN_CLICKED) {
                const auto index = static_cast<std::size_t>(LOWORD(wParam) - kFirstControlId);
                auto& controls = application->platform_->mainForm->Controls;
                if (LOWORD(wParam) >= kFirstControlId && index < controls.size() && controls[index].onClick) {
                    application->HandleEvent(controls[index].onClick);
                }
                return 0;
            }
            break;
        case WM_NOTIFY:
            if (application != nullptr && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
                application->platform_->FillTooltip(*reinterpret_cast<NMTTDISPINFOA*>(lParam));
                return 0;
            }
            break;
        case kWakeMessage:
            return 0;
        case WM_CLOSE:
            if (application != nullptr) application->RequestClose();
            return 0;
        case WM_DPICHANGED:
            // Moved to a screen of another scale: take the size Windows
            // suggests and lay the controls out anew.
            if (application != nullptr) {
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                             suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
                application->platform_->LayOut(HIWORD(wParam));
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TApplication::TApplication() : platform_(std::make_unique<Platform>()) {}

TApplication::~TApplication() {
    for (HFONT font : {platform_->font, platform_->memoFont}) {
        if (font != nullptr) DeleteObject(font);
    }
}

void TApplication::Initialize() {
    Title = ApplicationTitleFromPath(ExecutablePath());
    platform_->instance = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &Platform::WindowProc;
    windowClass.hInstance = platform_->instance;
    windowClass.hIcon = LoadIconA(platform_->instance, "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    windowClass.lpfnWndProc = &Win32ProgressBox::WindowProc;
    windowClass.hIcon = nullptr;
    windowClass.lpszClassName = kProgressClass;
    RegisterClassA(&windowClass);
}

void TApplication::CreateForm(std::unique_ptr<TForm1>& form) {
    form = std::make_unique<TForm1>(*this);
    const int dpi = DpiOf(nullptr);
    const double scale = ScaleAt(dpi);
    // At 100 % the outer size is the form's own; at other scales the client
    // area grows with the scale and the frame is the system's.
    int width = TForm1::Width, height = TForm1::Height;
    if (dpi != 96) {
        RECT frame{0, 0, Scaled(TForm1::ClientWidth, scale), Scaled(TForm1::ClientHeight, scale)};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        width = frame.right - frame.left;
        height = frame.bottom - frame.top;
    }
    RECT workArea{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const int left = workArea.left + (workArea.right - workArea.left - width) / 2;
    const int top = workArea.top + (workArea.bottom - workArea.top - height) / 2;
    HWND window = CreateWindowExA(0, kWindowClass, form->Caption.c_str(), WS_OVERLAPPEDWINDOW, left, top, width,
                                  height, nullptr, nullptr, platform_->instance, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    const bool mainForm = platform_->mainWindow == nullptr;
    int id = kFirstControlId;
    for (const Control& control : form->Controls) {
        const bool button = control.kind == ControlKind::Button;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                            (button ? BS_PUSHBUTTON : ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL);
        HWND child = CreateWindowExA(button ? 0 : WS_EX_CLIENTEDGE, button ? "BUTTON" : "EDIT",
                                     button ? control.text.c_str() : WithCrLf(control.text).c_str(), style,
                                     control.left, control.top, control.width, control.height, window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), platform_->instance, nullptr);
        if (control.tooltip) platform_->AddTooltip(window, child);
        if (mainForm) platform_->controls.push_back(child);
    }
    if (mainForm) {
        platform_->mainWindow = window;
        platform_->mainForm = form.get();
        platform_->LayOut(dpi);
    }
}

void TApplication::Run() {
    HWND window = platform_->mainWindow;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // The first control in tab order starts with the focus, as in a dialog.
    SetFocus(GetNextDlgTabItem(window, nullptr, FALSE));
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) platform_->Dispatch(message);
}

void TApplication::CloseMainWindow() {
    if (platform_->mainWindow != nullptr) DestroyWindow(platform_->mainWindow);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const int answer = MessageBoxA(platform_->mainWindow, text.c_str(), caption.c_str(), flags);
    TakeFocusOffTheButtons(platform_->mainWindow);
    return answer;
}

std::unique_ptr<ProgressBox> TApplication::OpenProgressBox(const std::string& caption) {
    return std::make_unique<Win32ProgressBox>(platform_->instance, platform_->mainWindow, platform_->font, caption,
                                              platform_->progressBox);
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
        platform_->Dispatch(message);
    }
}

void TApplication::Wake() { PostMessageA(platform_->mainWindow, kWakeMessage, 0, 0); }

}  // namespace tavrel
