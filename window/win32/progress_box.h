#pragma once
// The progress box on the Win32 API, drawn from its layout with static text,
// the common controls' progress bar and a Cancel button.

#include <functional>
#include <memory>
#include <string>

#include "window/application.h"
#include "window/win32/windows_api.h"

namespace tavrel {

// The window class the box is made of; registered once at start-up.
void RegisterProgressBoxClass(HINSTANCE instance);

// Modal over the owner, in the font; shown until destroyed. `holdOwner`
// takes the owner's input away while the box is up (true) and gives it back
// (false). While it is open its window is at `openBox`, so that its keys go
// through its dialog manager, as the rule book allows. Escape and Cancel
// cancel; a close of the box (Alt+F4, its close button) is the application's
// to answer.
std::unique_ptr<ProgressBox> ShowWin32ProgressBox(HINSTANCE instance, HWND owner, HFONT font,
                                                  const std::string& caption, HWND& openBox,
                                                  std::function<void(bool held)> holdOwner,
                                                  TApplication& application);

}  // namespace tavrel
