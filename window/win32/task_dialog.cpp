#include "window/win32/port_offer_box.h"

namespace tavrel {
namespace {

// Button IDs of the ports, clear of IDOK and IDCANCEL.
constexpr int kFirstPortId = 1000;

std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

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

}  // namespace

int ShowWin32PortOfferBox(HWND owner, const std::string& text, const std::string& caption,
                          const std::vector<std::string>& offered) {
    const TaskDialogIndirectFunction taskDialog = FindTaskDialog();
    if (taskDialog == nullptr) {
        MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
        return -1;
    }
    const std::wstring wideText = Wide(text), wideCaption = Wide(caption);
    std::vector<std::wstring> labels;
    for (const std::string& label : offered) labels.push_back(Wide(label));
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        buttons.push_back({kFirstPortId + static_cast<int>(i), labels[i].c_str()});
    }
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = wideCaption.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = wideText.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = IDOK;
    int pressed = IDOK;
    if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) {
        MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
        return -1;
    }
    const int index = pressed - kFirstPortId;
    return index >= 0 && static_cast<std::size_t>(index) < offered.size() ? index : -1;
}

}  // namespace tavrel
