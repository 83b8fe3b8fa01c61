#include "window/win32/task_dialog.h"

#include <algorithm>
#include <optional>

#include "language/win32/wide_text.h"
#include "window/box_layout.h"
#include "window/desktop_scale.h"
#include "window/port_menu.h"
#include "window/win32/dialog_font.h"
#include "window/win32/placement.h"

namespace tavrel {
namespace {

// Button IDs of the ports, clear of IDOK and IDCANCEL.
constexpr int kFirstPortId = 1000;

// Task dialogs are in version 6 of the common controls only, which the
// program's manifest asks for; looked up by name, so that a program without
// that manifest (a test) still starts.
using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

TaskDialogIndirectFunction FindTaskDialog() {
    HMODULE controls = GetModuleHandleA("comctl32.dll");
    if (controls == nullptr) return nullptr;
    return reinterpret_cast<TaskDialogIndirectFunction>(
        reinterpret_cast<void*>(GetProcAddress(controls, "TaskDialogIndirect")));
}

struct Watch {
    const std::function<bool()>* letGo;
    int defaultButton;
    bool wentUnanswered = false;
};

// The focus starts on the default button, so that Return presses it until
// the owner moves the focus (Wine leaves it on no button).
void FocusTheDefaultButton(HWND dialog, int button) {
    if (HWND control = GetDlgItem(dialog, button)) {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    }
}

// Once up, the dialog stands on the work area; on its timer, once the box is
// to go, it goes as by Escape.
HRESULT CALLBACK OnDialogEvent(HWND dialog, UINT event, WPARAM, LPARAM, LONG_PTR data) {
    auto* watch = reinterpret_cast<Watch*>(data);
    if (event == TDN_CREATED) {
        KeepOnTheWorkArea(dialog);
        FocusTheDefaultButton(dialog, watch->defaultButton);
    }
    if (event == TDN_TIMER && !watch->wentUnanswered && *watch->letGo && (*watch->letGo)()) {
        watch->wentUnanswered = true;
        SendMessageW(dialog, TDM_CLICK_BUTTON, IDCANCEL, 0);
    }
    return S_OK;
}

// The dialog as configured, or nothing when the system has none; the button
// pressed, IDCANCEL for Escape and closing.
std::optional<int> ShowTaskDialog(TASKDIALOGCONFIG& config, Watch& watch) {
    const TaskDialogIndirectFunction taskDialog = FindTaskDialog();
    if (taskDialog == nullptr) return std::nullopt;
    config.cbSize = sizeof config;
    config.dwFlags |= TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW | TDF_CALLBACK_TIMER;
    config.pfCallback = &OnDialogEvent;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(&watch);
    int pressed = IDCANCEL;
    if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return std::nullopt;
    return pressed;
}

// The height of a task dialog beyond its text at 96 dots per inch: its
// title bar, margins, a row of buttons and the frame, with some to spare.
constexpr int kTaskDialogBesideItsText = 160;

// The lines of text a dialog over the owner shows on the work area, beside
// its title, sign and a row of buttons: a task dialog grows to its text and
// would stand off the screen with a long list of ports in it.
int LinesThatFit(HWND owner) {
    const int dpi = DpiOf(owner);
    HFONT font = DialogFont(dpi);
    HDC dc = GetDC(owner);
    const HGDIOBJ before = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(owner, dc);
    DeleteObject(font);
    // A task dialog's face is a little larger than the dialog font.
    const int lineHeight = std::max(1, static_cast<int>((metrics.tmHeight + metrics.tmExternalLeading) * 5 / 4));
    const int besideTheText = Scaled(kTaskDialogBesideItsText, ScaleAt(dpi));
    return std::max(3, (WorkArea().height - besideTheText) / lineHeight);
}

}  // namespace

int ShowWin32PortOfferBox(HWND owner, const std::string& whole, const std::string& caption,
                          const std::vector<std::string>& offered, const std::function<bool()>& letGo) {
    const std::string text = LinesKeptToFit(whole, LinesThatFit(owner));
    const std::wstring wideText = WideText(text), wideCaption = WideText(caption);
    std::vector<std::wstring> labels;
    // A button's label reads "&" as the mark of its access key, as a menu does.
    for (const std::string& label : offered) labels.push_back(WideText(MenuLabelText(label)));
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        buttons.push_back({kFirstPortId + static_cast<int>(i), labels[i].c_str()});
    }
    TASKDIALOGCONFIG config{};
    config.hwndParent = owner;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = wideCaption.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = wideText.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = IDOK;
    Watch watch{&letGo, config.nDefaultButton};
    const std::optional<int> pressed = ShowTaskDialog(config, watch);
    if (!pressed) {
        MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
        return -1;
    }
    const int index = *pressed - kFirstPortId;
    return index >= 0 && static_cast<std::size_t>(index) < offered.size() ? index : -1;
}

BoxAnswer ShowWin32Question(HWND owner, const std::string& text, const std::string& caption, bool noFirst,
                            const std::function<bool()>& letGo) {
    const std::wstring wideText = WideText(text), wideCaption = WideText(caption);
    TASKDIALOGCONFIG config{};
    config.hwndParent = owner;
    config.dwCommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON;
    config.pszWindowTitle = wideCaption.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = wideText.c_str();
    config.nDefaultButton = noFirst ? IDNO : IDYES;
    Watch watch{&letGo, config.nDefaultButton};
    const std::optional<int> pressed = ShowTaskDialog(config, watch);
    if (!pressed) {
        switch (MessageBoxA(owner, text.c_str(), caption.c_str(),
                            MB_YESNO | MB_ICONQUESTION | (noFirst ? MB_DEFBUTTON2 : 0u))) {
            case IDYES: return BoxAnswer::Yes;
            case IDNO: return BoxAnswer::No;
            default: return TApplication::kNoAnswer;  // the system could not show it
        }
    }
    if (watch.wentUnanswered) return TApplication::kNoAnswer;
    return *pressed == IDYES ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace tavrel
