#pragma once

#include <chrono>
#include <memory>

namespace tavrel {

// The owner's requests to end a program run from a terminal: Ctrl-C, SIGTERM
// and SIGHUP on POSIX, Ctrl-C and Ctrl-Break on a Windows console. While a
// watch lives they no longer end the program; they are taken one at a time
// by Wait, on the thread that waits, so what to do about one is decided in
// plain code rather than in a signal handler. One that whoever started the
// program set to be ignored stays ignored: a SIGHUP under `nohup`, a SIGINT
// in a script's background job, Ctrl-C after SetConsoleCtrlHandler(NULL,
// TRUE) (Windows then calls no handler for it). Each platform has its own
// source file.
//
// Make the watch before starting any thread, so that every thread of the
// program leaves these signals to it.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Waits at most the given time for a request and returns it as a signal
    // number (SIGINT for Ctrl-C), or 0 when none came or when woken.
    int Wait(std::chrono::milliseconds atMost);

    // From any thread: ends a Wait in progress (or the next one) at once,
    // so that news from another thread is shown without delay.
    void Wake();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tavrel
