#pragma once
// The Win32 API and its common controls, without the macro that would
// rewrite TApplication::MessageBox as MessageBoxA. A file that also uses
// window/application.h includes that first: the MB_* names it declares are
// macros once <windows.h> is in.

#include <windows.h>
#include <commctrl.h>
#undef MessageBox
