#pragma once
// The main window on the Win32 API: native BUTTON and EDIT controls built
// from the form's description, laid out for the screen's dots per inch.

#include <string>
#include <vector>

#include "window/win32/windows_api.h"

namespace tavrel {

class TApplication;
class TForm1;

class Win32MainWindow {
public:
    // The window class the window is made of; registered once at start-up.
    static void RegisterWindowClass(HINSTANCE instance);
    // Posted by the erase's worker thread to wake the window's thread.
    static constexpr UINT kWakeMessage = WM_APP + 1;
    // While a box holds the controls: keeps the window itself enabled.
    static constexpr UINT_PTR kKeepEnabledTimer = 1;
    // While a run lasts: a wake-up as the run's own, from whatever loop is
    // running (a box's, a menu's, a move's), so its progress box never stops.
    static constexpr UINT_PTR kRunRefreshTimer = 2;

    // Created centred on the screen's work area, not yet shown.
    Win32MainWindow(TForm1& form, TApplication& application, HINSTANCE instance);
    ~Win32MainWindow();
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    HWND Handle() const { return window_; }
    // The dialog font at the window's current scale.
    HFONT Font() const { return font_; }

    // While a box is up the window itself stays enabled, so that a request
    // to close it still arrives (Windows and Wine drop one for a disabled
    // window); only its controls take no input. Boxes may stand over one
    // another: the controls come back when the last lets them go.
    void HoldControls(bool held);

    // Asks the boxes over the window to close: the system's message boxes
    // close as by OK, a question or the offer box as by Escape.
    void CloseBoxesOverIt() const;

    // One message through the dialog manager of whichever box it is for
    // (`openBox` when one is open), then to its window.
    void Dispatch(MSG& message, HWND openBox) const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void AddTooltip(HWND button);
    void FillTooltip(NMTTDISPINFOA& request);
    void OpenPortMenu(HWND button, LPARAM at);
    bool MovedFocusByArrow(const MSG& message) const;
    void LayOut(int dpi);

    TForm1& form_;
    TApplication& application_;
    HINSTANCE instance_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;  // in the form's order
    int holds_ = 0;               // boxes up that hold the controls
    HFONT font_ = nullptr;
    HFONT memoFont_ = nullptr;
    HWND tooltips_ = nullptr;
    std::string tooltipText_;  // the text last shown, held while the tooltip shows it
};

}  // namespace tavrel
