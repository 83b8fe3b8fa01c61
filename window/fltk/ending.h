#pragma once
// The end of the program from outside: a signal to end (SIGTERM, SIGINT,
// SIGHUP), the display lost, and the main window destroyed by another
// program.

namespace tavrel {

class TApplication;

// While it lives, a signal to end reaches the application from its event
// loop, as TApplication::EndForSignal, so that the program ends in good
// order; one the program was started with ignored stays ignored. Without
// it the signals keep their default action.
class EndingWatch {
public:
    explicit EndingWatch(TApplication& application);
    ~EndingWatch();
    EndingWatch(const EndingWatch&) = delete;
    EndingWatch& operator=(const EndingWatch&) = delete;

    // From now on a lost display stops a run in progress and waits until its
    // port is released before the program ends. Call once the display is
    // open and the main window shown: FLTK sets a handler of its own then.
    void AlsoOnDisplayLoss();
    // From now on the main window destroyed from outside (not closed through
    // us: xdotool windowclose, a crashed window manager) ends the program
    // once a run in progress has released its port.
    void AlsoWhenTheMainWindowIsDestroyed();

private:
    TApplication& application_;
    int pipe_[2] = {-1, -1};  // a signal writes its number; the event loop reads it
};

}  // namespace tavrel
