#include "window/win32/main_window.h"
#include "window/application.h"

#include <algorithm>

#include "window/win32/control_text.h"
#include "window/desktop_scale.h"
#include "window/win32/dialog_font.h"
#include "window/main_form.h"
#include "window/win32/placement.h"
#include "window/win32/port_menu.h"
#include "window/window_rules.h"

namespace tavrel {
namespace {

const char kWindowClass[] = "TForm1";

// Control IDs clear of the dialog manager's own (IDOK 1, IDCANCEL 2, ...):
// with 1 and 2, IsDialogMessage turned Return and Escape into clicks on the
// first two buttons.
constexpr int kFirstControlId = 100;

bool IsButton(HWND window) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return lstrcmpiA(className, "BUTTON") == 0;
}

// The keys a window's dialog manager and its buttons answer by themselves,
// and what they do with each: Return presses the default or focused button,
// Space the focused one, Escape presses Cancel, Tab moves the focus. (A
// character's code is the key's for each of them.)
struct DialogKey {
    WPARAM key;
    WindowEvent event;
    WindowOutcome done;
};
constexpr DialogKey kDialogKeys[] = {
    {VK_RETURN, WindowEvent::Return, WindowOutcome::PressFocusedButton},
    {VK_SPACE, WindowEvent::Space, WindowOutcome::PressFocusedButton},
    {VK_ESCAPE, WindowEvent::Escape, WindowOutcome::Dismiss},
    {VK_TAB, WindowEvent::Tab, WindowOutcome::MoveFocus},
};

// A key for the window or one of its buttons goes on to the dialog manager
// only where the rule book, asked about the state the application is in,
// says what the manager would do: in the main window alone Return and Escape
// start nothing (a run begins only with a click, or Space on the focused
// button); once the last packet has begun, the progress box takes none.
bool IsKeyTheRuleBookHolds(HWND window, const MSG& message, TApplication& application) {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
    if (!key || window == nullptr) return false;
    if (message.hwnd != window && (GetParent(message.hwnd) != window || !IsButton(message.hwnd))) return false;
    for (const DialogKey& dialogKey : kDialogKeys) {
        if (message.wParam == dialogKey.key) return application.Answer(dialogKey.event) != dialogKey.done;
    }
    return false;
}

// At 100 % the outer size is the form's own; at other scales the client area
// grows with the scale and the frame is the system's.
SIZE OuterSize(int dpi) {
    if (dpi == 96) return {TForm1::Width, TForm1::Height};
    const double scale = ScaleAt(dpi);
    RECT frame{0, 0, Scaled(TForm1::ClientWidth, scale), Scaled(TForm1::ClientHeight, scale)};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The system's message boxes and task dialogs are dialogs of the class
// "#32770" owned by the window they stand over; asked to close, one with an
// OK or a Cancel closes.
BOOL CALLBACK CloseIfMessageBoxOf(HWND window, LPARAM owner) {
    char windowClass[16] = {};
    GetClassNameA(window, windowClass, sizeof windowClass);
    if (GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) && std::string(windowClass) == "#32770") {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}


}  // namespace

void Win32MainWindow::RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
}

Win32MainWindow::Win32MainWindow(TForm1& form, TApplication& application, HINSTANCE instance)
    : form_(form), application_(application), instance_(instance) {
    const int dpi = DpiOf(nullptr);
    const SIZE size = OuterSize(dpi);
    // At a huge dots-per-inch setting the system's frame alone can be larger
    // than the screen, whatever the client area.
    const Rect place = KeptOn(WorkArea(), CentredOver(WorkArea(), size.cx, size.cy));
    window_ = CreateWindowExA(0, kWindowClass, form.Caption.c_str(), WS_OVERLAPPEDWINDOW, place.left, place.top,
                              place.width, place.height, nullptr, nullptr, instance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    int id = kFirstControlId;
    for (const Control& control : form.Controls) {
        const bool button = control.kind == ControlKind::Button;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                            (button ? BS_PUSHBUTTON : ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL);
        HWND child = CreateWindowExA(button ? 0 : WS_EX_CLIENTEDGE, button ? "BUTTON" : "EDIT",
                                     button ? control.text.c_str() : WithCrLf(control.text).c_str(), style,
                                     control.left, control.top, control.width, control.height, window_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        if (control.tooltip) AddTooltip(child);
        controls_.push_back(child);
    }
    LayOut(dpi);
}

Win32MainWindow::~Win32MainWindow() {
    if (IsWindow(window_)) {
        // Gone before its window: the window must not reach it any more.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    for (HFONT font : {font_, memoFont_}) {
        if (font != nullptr) DeleteObject(font);
    }
}

// Each button's tooltip asks for its text when it is about to show, so it
// tells where the port goes right now.
void Win32MainWindow::AddTooltip(HWND button) {
    if (tooltips_ == nullptr) {
        tooltips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                    instance_, nullptr);
        SendMessageA(tooltips_, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tooltips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void Win32MainWindow::FillTooltip(NMTTDISPINFOA& request) {
    const int index = GetDlgCtrlID(reinterpret_cast<HWND>(request.hdr.idFrom)) - kFirstControlId;
    const auto& controls = form_.Controls;
    tooltipText_.clear();
    if (index >= 0 && static_cast<std::size_t>(index) < controls.size() && controls[index].tooltip) {
        tooltipText_ = controls[index].tooltip();
    }
    request.lpszText = tooltipText_.data();
}

// Every control at its place and the font at its size for the screen's dots
// per inch: the form is laid out at 96, where nothing changes.
void Win32MainWindow::LayOut(int dpi) {
    const double scale = ScaleAt(dpi);
    const HFONT previous[] = {font_, memoFont_};
    font_ = DialogFont(dpi);
    memoFont_ = nullptr;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Control& c = form_.Controls[i];
        MoveWindow(controls_[i], Scaled(c.left, scale), Scaled(c.top, scale), Scaled(c.width, scale),
                   Scaled(c.height, scale), TRUE);
        HFONT used = font_;
        if (c.kind == ControlKind::Memo) used = memoFont_ = MemoFont(controls_[i], c.text, dpi);
        SendMessageA(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(used), TRUE);
    }
    for (HFONT old : previous) {
        if (old != nullptr) DeleteObject(old);
    }
}

// Looked up as it opens; never while a run is going on. From the keyboard it
// opens under the button.
void Win32MainWindow::OpenPortMenu(HWND button, LPARAM at) {
    const auto index = static_cast<std::size_t>(GetDlgCtrlID(button) - kFirstControlId);
    if (GetParent(button) != window_ || index >= controls_.size()) return;
    POINT place{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        RECT rect;
        GetWindowRect(button, &rect);
        place = {rect.left, rect.bottom};
    }
    application_.OpenPortMenu(at == -1 ? WindowEvent::MenuKey : WindowEvent::RightClick, form_.Controls[index],
                              [&](const std::vector<PortMenuEntry>& entries) {
                                  return ChooseFromPortMenu(window_, entries, place);
                              });
}

// An arrow moves the focus between the buttons, as in a dialog's group of
// buttons, and from the window itself (where the focus is after a box) to
// the first button (Down, Right) or the last (Up, Left). The dialog manager
// does neither for a window that is not a dialog: it asks the window with
// WM_NEXTDLGCTL, which only a dialog's own procedure answers. The memo keeps
// its arrows for its caret.
bool Win32MainWindow::MovedFocusByArrow(const MSG& message) const {
    if (message.message != WM_KEYDOWN) return false;
    const WPARAM key = message.wParam;
    if (key != VK_DOWN && key != VK_RIGHT && key != VK_UP && key != VK_LEFT) return false;
    const bool itself = message.hwnd == window_;
    if (!itself && !(GetParent(message.hwnd) == window_ && IsButton(message.hwnd))) return false;
    // An arrow moves the focus wherever Tab does.
    if (application_.Answer(WindowEvent::Tab) != WindowOutcome::MoveFocus) return false;
    std::vector<HWND> buttons;
    for (HWND control : controls_) {
        if (IsButton(control) && IsWindowEnabled(control) && IsWindowVisible(control)) buttons.push_back(control);
    }
    if (buttons.empty()) return false;
    const bool back = key == VK_UP || key == VK_LEFT;
    const auto at = std::find(buttons.begin(), buttons.end(), message.hwnd);
    const std::size_t count = buttons.size();
    std::size_t next = back ? count - 1 : 0;
    if (!itself && at != buttons.end()) {
        const auto index = static_cast<std::size_t>(at - buttons.begin());
        next = back ? (index + count - 1) % count : (index + 1) % count;
    }
    SetFocus(buttons[next]);
    return true;
}

void Win32MainWindow::Dispatch(MSG& message, HWND openBox) const {
    if (IsKeyTheRuleBookHolds(window_, message, application_)) return;
    if (IsKeyTheRuleBookHolds(openBox, message, application_)) return;
    if (openBox == nullptr && MovedFocusByArrow(message)) return;
    if (openBox != nullptr && IsDialogMessageA(openBox, &message)) return;
    if (IsDialogMessageA(window_, &message)) return;  // Tab and arrows as in a dialog
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

LRESULT CALLBACK Win32MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_GETMINMAXINFO) {
        // The system's least size is that of its frame, which at a huge
        // dots-per-inch setting is larger than the screen, and would grow the
        // window off it whatever size it was made at: no least size beyond
        // the work area. Asked while the window is being made, before it
        // knows its object.
        DefWindowProcA(window, message, wParam, lParam);
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        const Rect area = WorkArea();
        limits->ptMinTrackSize.x = std::min<LONG>(limits->ptMinTrackSize.x, area.width);
        limits->ptMinTrackSize.y = std::min<LONG>(limits->ptMinTrackSize.y, area.height);
        return 0;
    }
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                const auto index = static_cast<std::size_t>(LOWORD(wParam) - kFirstControlId);
                auto& controls = form_.Controls;
                if (LOWORD(wParam) >= kFirstControlId && index < controls.size() && controls[index].onClick) {
                    application_.HandleEvent(controls[index].onClick);
                }
                return 0;
            }
            break;
        case WM_NOTIFY:
            if (reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
                FillTooltip(*reinterpret_cast<NMTTDISPINFOA*>(lParam));
                return 0;
            }
            break;
        case WM_CONTEXTMENU:
            // A right-click on a button, or the menu key or Shift+F10 while
            // it has the focus: the button's port menu.
            OpenPortMenu(reinterpret_cast<HWND>(wParam), lParam);
            return 0;
        case kWakeMessage:
            application_.StepTheRun();
            if (application_.BoxesShouldLetGo()) CloseBoxesOverIt();
            return 0;
        case WM_CLOSE:
            application_.RequestClose();
            return 0;
        case WM_QUERYENDSESSION:
            // Refused while the run can still be cut short: the calculator
            // would be left with half a sequence. The reason the owner sees
            // was given as the run started.
            return application_.SessionMayEnd() ? TRUE : FALSE;
        case WM_ENDSESSION:
            // The session ends even so (forced, or another program's answer
            // not honoured): the system ends the program as this returns, so
            // the run is ended and its port released first, and the program
            // ends here with its own status rather than the system's 0.
            if (wParam != FALSE && application_.RunInProgress()) {
                application_.SessionEnding();
                ExitProcess(static_cast<UINT>(application_.ExitStatus()));
            }
            return 0;
        case WM_SYSCOMMAND:
            // Alt or F10 alone would enter the menu bar the window does not
            // have, a loop of the system's that holds up everything else.
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 &&
                application_.Answer(WindowEvent::MenuModeKey) == WindowOutcome::Nothing) {
                return 0;
            }
            break;
        case WM_ENABLE:
            // A box disables its owner as it opens; while the box is up the
            // window is enabled again at once, so that a close made the moment
            // the box appears is not dropped (see kKeepEnabledTimer).
            if (wParam == FALSE && holds_ > 0) {
                EnableWindow(window_, TRUE);
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == kRunRefreshTimer) {
                application_.Wake();
                return 0;
            }
            if (wParam != kKeepEnabledTimer) break;
            // A message box disables its owner, and a disabled window never
            // hears of a request to close it (Windows and Wine drop it),
            // which the program must keep and honour: while a box is up the
            // window is enabled again as soon as it is found disabled. Its
            // controls stay held.
            if (!IsWindowEnabled(window_)) EnableWindow(window_, TRUE);
            return 0;
        case WM_DPICHANGED: {
            // Moved to a screen of another scale: take the size Windows
            // suggests and lay the controls out anew.
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            LayOut(FittedDpi(HIWORD(wParam)));
            return 0;
        }
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void Win32MainWindow::CloseBoxesOverIt() const {
    EnumThreadWindows(GetCurrentThreadId(), &CloseIfMessageBoxOf, reinterpret_cast<LPARAM>(window_));
}

void Win32MainWindow::HoldControls(bool held) {
    holds_ += held ? 1 : -1;
    // Only the first hold and the last release change anything.
    if (holds_ != (held ? 1 : 0)) return;
    if (held) {
        SetTimer(window_, kKeepEnabledTimer, 50, nullptr);
    } else {
        KillTimer(window_, kKeepEnabledTimer);
    }
    for (HWND control : controls_) {
        if (IsWindow(control)) EnableWindow(control, holds_ == 0 ? TRUE : FALSE);
    }
}

}  // namespace tavrel
