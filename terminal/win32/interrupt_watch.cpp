#include "terminal/interrupt_watch.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace tavrel {
namespace {

// A console control handler takes no argument of ours: it runs on a thread
// the system starts and reaches the one watch through these.
HANDLE requestArrived = nullptr;
std::atomic<int> requestedSignal{0};

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;  // closing and logoff end the program
    requestedSignal = event == CTRL_C_EVENT ? SIGINT : SIGBREAK;
    SetEvent(requestArrived);
    return TRUE;
}

}  // namespace

struct InterruptWatch::State {
    HANDLE woken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ~State() { CloseHandle(woken); }
};

InterruptWatch::InterruptWatch() : state_(std::make_unique<State>()) {
    requestArrived = CreateEventA(nullptr, FALSE, FALSE, nullptr);  // auto reset: one request at a time
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

InterruptWatch::~InterruptWatch() {
    SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
    CloseHandle(requestArrived);
    requestArrived = nullptr;
}

int InterruptWatch::Wait(std::chrono::milliseconds atMost) {
    const HANDLE events[] = {requestArrived, state_->woken};
    if (WaitForMultipleObjects(2, events, FALSE, static_cast<DWORD>(atMost.count())) != WAIT_OBJECT_0) return 0;
    return requestedSignal.exchange(0);
}

void InterruptWatch::Wake() { SetEvent(state_->woken); }

}  // namespace tavrel
