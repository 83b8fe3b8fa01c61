#include "terminal/interrupt_watch.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

#include "language/win32/wide_text.h"

namespace tavrel {
namespace {

// A console control handler and a window procedure take no argument of
// ours: they run on threads of their own and reach the one watch through
// these.
HANDLE requestArrived = nullptr;
std::atomic<int> requestedSignal{0};
std::atomic<bool> sessionHeld{false};
std::atomic<bool> sessionEnding{false};
std::mutex reasonMutex;
std::wstring heldReason;  // under reasonMutex

const wchar_t kSessionWindowClass[] = L"TavrelSessionWatch";
// Posted to the session window when the hold changes: the reason is given
// to the system by the thread that made the window, as it must be.
constexpr UINT kHoldChanged = WM_APP + 1;

// The session ends and the program with it, as soon as this returns: the
// request is handed to the waiting thread as SIGTERM, and this never
// returns, so that the program ends by itself once the run has released its
// port, with its own status.
void SessionEnds() {
    sessionEnding = true;
    requestedSignal = SIGTERM;
    SetEvent(requestArrived);
    Sleep(INFINITE);
}

BOOL WINAPI OnConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            requestedSignal = event == CTRL_C_EVENT ? SIGINT : SIGBREAK;
            SetEvent(requestArrived);
            return TRUE;
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: SessionEnds(); return TRUE;
        default: return FALSE;  // the console closing ends the program
    }
}

// A program that uses windows hears of the session's end on its windows
// only (its console handler gets no logoff or shutdown): a hidden top-level
// window of the watch's own answers for it.
LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_QUERYENDSESSION: return sessionHeld ? FALSE : TRUE;
        case WM_ENDSESSION:
            if (wParam != FALSE) SessionEnds();
            return 0;
        case kHoldChanged: {
            const std::lock_guard<std::mutex> lock(reasonMutex);
            if (heldReason.empty()) {
                ShutdownBlockReasonDestroy(window);
            } else {
                ShutdownBlockReasonCreate(window, heldReason.c_str());
            }
            return 0;
        }
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The session window's thread: it makes the window, hands it over, and
// answers its messages until the window is closed.
void RunSessionWindow(HWND* made, HANDLE ready) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &OnSessionMessage;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kSessionWindowClass;
    RegisterClassW(&windowClass);
    *made = CreateWindowExW(0, kSessionWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            windowClass.hInstance, nullptr);
    SetEvent(ready);
    if (*made == nullptr) return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}

}  // namespace

struct InterruptWatch::State {
    HANDLE woken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HWND sessionWindow = nullptr;
    std::string reason;  // as last given
    ~State() { CloseHandle(woken); }
};

InterruptWatch::InterruptWatch() : state_(std::make_unique<State>()) {
    requestArrived = CreateEventA(nullptr, FALSE, FALSE, nullptr);  // auto reset: one request at a time
    sessionHeld = false;
    sessionEnding = false;
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
    const HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Detached: once the session is ending the thread never returns (see
    // SessionEnds), and it touches nothing of the watch's own.
    std::thread(RunSessionWindow, &state_->sessionWindow, ready).detach();
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

InterruptWatch::~InterruptWatch() {
    HoldSessionEnd({});
    if (state_->sessionWindow != nullptr) PostMessageW(state_->sessionWindow, WM_CLOSE, 0, 0);
    SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
    // A handler still running (the session ending) holds the event: it is
    // let go with the process.
    if (!sessionEnding) {
        CloseHandle(requestArrived);
        requestArrived = nullptr;
    }
}

int InterruptWatch::Wait(std::chrono::milliseconds atMost) {
    const HANDLE events[] = {requestArrived, state_->woken};
    if (WaitForMultipleObjects(2, events, FALSE, static_cast<DWORD>(atMost.count())) != WAIT_OBJECT_0) return 0;
    return requestedSignal.exchange(0);
}

void InterruptWatch::Wake() { SetEvent(state_->woken); }

void InterruptWatch::HoldSessionEnd(const std::string& reason) {
    if (reason == state_->reason) return;
    state_->reason = reason;
    {
        const std::lock_guard<std::mutex> lock(reasonMutex);
        heldReason = WideText(reason);
    }
    sessionHeld = !reason.empty();
    if (state_->sessionWindow != nullptr) PostMessageW(state_->sessionWindow, kHoldChanged, 0, 0);
}

bool InterruptWatch::SessionEnding() const { return sessionEnding; }

}  // namespace tavrel
