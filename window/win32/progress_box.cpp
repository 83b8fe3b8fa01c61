/*
 * Keeps a modal box with two lines of text, a bar and a Cancel button over its owner for as long
 * as its object lives. The constructor builds the window hidden, takes the owner's input and
 * publishes the handle in the caller's variable; the destructor undoes this. In between, the
 * caller passes views to Show and reads CancelPressed, while the window procedure finds the object
 * through the window's user data and either records a cancel or hands a close to the application.
 * The window class has to be registered before the first box is made.
 */
#include "window/win32/progress_box.h"

#include <algorithm>

#include "window/box_layout.h"
#include "window/win32/control_text.h"
#include "window/desktop_scale.h"
#include "window/win32/dialog_font.h"
#include "window/win32/placement.h"
#include "words/button_words.h"
#include "window/window_rules.h"

namespace tavrel {
namespace {

const char kProgressClass[] = "TavrelProgress";
constexpr int kBarSteps = 1000;

class Win32ProgressBox final : public ProgressBox {
public:
    Win32ProgressBox(HINSTANCE instance, HWND owner, HFONT font, const std::string& caption, HWND& openBox,
                     std::function<void(bool)> holdOwner, TApplication& application)
        : openBox_(openBox),
          holdOwner_(std::move(holdOwner)),
          application_(application),
          scale_(ScaleAt(DpiOf(owner))) {
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        const DWORD exStyle = WS_EX_DLGMODALFRAME;
        RECT frame{0, 0, S(ProgressBoxLayout::ClientWidth), S(ProgressBoxLayout::ClientHeight)};
        // Grows the wanted client area by caption and frame; left and top may turn negative, so
        // the window's size is taken as the differences.
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
        window_ = CreateWindowExA(exStyle, kProgressClass, caption.c_str(), style, 0, 0, frame.right - frame.left,
                                  frame.bottom - frame.top, owner, nullptr, instance, nullptr);
        // Messages sent while the window is being created arrive before this line, so the window
        // procedure has to cope with a null object.
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        for (const ProgressPartPlace& part : ProgressBoxLayout::Parts) {
            switch (part.part) {
                case ProgressPart::Heading: heading_ = Child("STATIC", SS_LEFT | SS_NOPREFIX, part.place, 0, font); break;
                case ProgressPart::Bar:
                    bar_ = Child(PROGRESS_CLASSA, 0, part.place, 0, font);
                    SendMessageA(bar_, PBM_SETRANGE32, 0, kBarSteps);
                    break;
                case ProgressPart::StatusLine: status_ = Child("STATIC", SS_LEFT | SS_NOPREFIX, part.place, 0, font); break;
                case ProgressPart::Cancel:
                    // The dialog manager reports Escape as a command with IDCANCEL, so giving the
                    // button that ID brings key and click to the same branch of WindowProc.
                    cancel_ = Child("BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, part.place, IDCANCEL, font);
                    SetWindowTextA(cancel_, CancelButton().c_str());
                    break;
            }
        }
        CentreOver(window_, owner);
        // Modal: the owner takes no input while the box is up.
        holdOwner_(true);
        ShowWindow(window_, SW_SHOWNORMAL);
        SetFocus(cancel_);
        openBox_ = window_;
    }
    // The handle is withdrawn before the window dies, so that no message is routed to a destroyed
    // box. Letting go of the owner pairs with the one hold taken in the constructor, which matters
    // where holds are counted.
    ~Win32ProgressBox() override {
        openBox_ = nullptr;
        DestroyWindow(window_);
        holdOwner_(false);
    }
    Win32ProgressBox(const Win32ProgressBox&) = delete;
    Win32ProgressBox& operator=(const Win32ProgressBox&) = delete;

    void Show(const ProgressView& view) override {
        SetControlText(heading_, FittedToTheControl(heading_, view.heading));
        SetControlText(status_, FittedToTheControl(status_, view.status));
        // The fraction is clamped and cut to a whole step: 0.4567 gives 456, and 1.2 gives 1000.
        // The bar is only touched when that step differs from the one it shows.
        const auto position = static_cast<WPARAM>(std::clamp(view.fraction, 0.0, 1.0) * kBarSteps);
        if (static_cast<WPARAM>(SendMessageA(bar_, PBM_GETPOS, 0, 0)) != position) {
            SendMessageA(bar_, PBM_SETPOS, position, 0);
        }
        if (view.cancellable != (IsWindowVisible(cancel_) != FALSE)) {
            ShowWindow(cancel_, view.cancellable ? SW_SHOW : SW_HIDE);
        }
    }

    bool CancelPressed() const override { return pressed_; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Win32ProgressBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            // Escape and the button cancel; the box itself closes only when
            // the run is over.
            if (self != nullptr) self->pressed_ = true;
            return 0;
        }
        if (message == WM_CLOSE) {
            // During a run the box has the focus, so Alt+F4 and the close
            // box reach it rather than the window: they are a close of the
            // window, which asks before stopping anything, not a Cancel.
            if (self != nullptr) self->application_.Answer(WindowEvent::BoxClose);
            // The default handling of a close would destroy the window while the object still uses
            // its handles.
            return 0;
        }
        // No menu mode from Alt or F10 alone: its loop would hold up the run.
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && self != nullptr &&
            self->application_.Answer(WindowEvent::MenuModeKey) == WindowOutcome::Nothing) {
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

private:
    int S(int length) const { return Scaled(length, scale_); }

    // Each line as wide as the control holds, measured in its font: a long
    // device's name shortened in its middle, so that its end (an adapter's
    // serial) shows rather than being cut or wrapped away.
    static std::string FittedToTheControl(HWND control, const std::string& text) {
        RECT client{};
        GetClientRect(control, &client);
        HDC dc = GetDC(control);
        // A fresh device context measures in the system font, so the control's own font is
        // selected first, and the former one is put back before the release.
        const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
        const std::string fitted = ShortenedInTheMiddle(text, client.right - client.left, [dc](const std::string& line) {
            SIZE size{};
            GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
            return static_cast<int>(size.cx);
        });
        SelectObject(dc, before);
        ReleaseDC(control, dc);
        return fitted;
    }

    // At a place laid out at 96 dots per inch, scaled to the screen's.
    HWND Child(const char* windowClass, DWORD style, const Rect& at, int id, HFONT font) const {
        HWND child = CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, S(at.left), S(at.top),
                                     S(at.width), S(at.height), window_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return child;
    }

    // Refers to the caller's variable, which has to outlive the box because the destructor writes
    // to it.
    HWND& openBox_;
    std::function<void(bool)> holdOwner_;
    TApplication& application_;
    double scale_;
    HWND window_ = nullptr;
    HWND heading_ = nullptr, bar_ = nullptr, status_ = nullptr, cancel_ = nullptr;
    // Once set it stays set, so a caller that looks only now and then still sees the cancel.
    bool pressed_ = false;
};

}  // namespace

void RegisterProgressBoxClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &Win32ProgressBox::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour is given as a class brush by its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kProgressClass;
    RegisterClassA(&windowClass);
}

std::unique_ptr<ProgressBox> ShowWin32ProgressBox(HINSTANCE instance, HWND owner, HFONT font,
                                                  const std::string& caption, HWND& openBox,
                                                  std::function<void(bool held)> holdOwner,
                                                  TApplication& application) {
    return std::make_unique<Win32ProgressBox>(instance, owner, font, caption, openBox, std::move(holdOwner),
                                              application);
}

}  // namespace tavrel
