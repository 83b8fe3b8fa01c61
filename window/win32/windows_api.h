#pragma once
// The Win32 API and its common controls, without the macro that would
// rewrite TApplication::MessageBox as MessageBoxA.

#include <windows.h>
#include <commctrl.h>
#undef MessageBox
