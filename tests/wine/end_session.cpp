// Ends the session for one program the way Windows does when a logoff or a
// shutdown is forced, which Wine's own wineboot never does (it honours
// every refusal, --force and --kill included): the program is not asked,
// each of its top-level windows is told the session ends (WM_ENDSESSION,
// TRUE, with ENDSESSION_CRITICAL), and once every one has returned, the
// process is ended with status 0 unless it has ended by itself.
//   end_session WINDOW_CLASS
// The program is the one that owns a top-level window of that class,
// visible or not. Exits with 1 when there is none, 0 otherwise.
#include <windows.h>

#include <vector>

namespace {

struct Search {
    const wchar_t* windowClass;
    DWORD process = 0;
    std::vector<HWND> windows;
};

BOOL CALLBACK FindOwner(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<Search*>(search);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (lstrcmpW(name, wanted->windowClass) == 0) {
        GetWindowThreadProcessId(window, &wanted->process);
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK KeepIfOwned(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<Search*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == wanted->process) wanted->windows.push_back(window);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    Search search{argv[1], 0, {}};
    EnumWindows(&FindOwner, reinterpret_cast<LPARAM>(&search));
    if (search.process == 0) return 1;
    EnumWindows(&KeepIfOwned, reinterpret_cast<LPARAM>(&search));
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, search.process);
    for (HWND window : search.windows) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL, SMTO_NORMAL, 30000, &result);
    }
    if (process != nullptr) {
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 0);
        CloseHandle(process);
    }
    return 0;
}
