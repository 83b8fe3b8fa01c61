#include "window/fltk/ending.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "faces/ending_signals.h"
#include "window/application.h"
#include "window/fltk/main_window.h"

namespace tavrel {
namespace {

// What the handlers reach: a signal handler and Xlib's I/O error handler are
// called with no context of ours. Set by the one EndingWatch while it lives.
struct HandlersReach {
    int signalPipe = -1;
    TApplication* application = nullptr;
    XErrorHandler fltksErrorHandler = nullptr;
    bool mainWindowDestroyed = false;
};
HandlersReach reach;

// A signal only writes its number; the window's thread reads it from its
// event loop and ends the program in good order.
void OnEndingSignal(int signalNumber) {
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t ignored = write(reach.signalPipe, &number, 1);
}

void OnSignalNumber(int fd, void* application) {
    unsigned char number = 0;
    if (read(fd, &number, 1) == 1) static_cast<TApplication*>(application)->EndForSignal(number);
}

// With the display gone nothing can be shown or asked any more, and Xlib
// ends the program when this returns: stop a run in progress and wait until
// its port is released first.
int OnDisplayLost(Display*) {
    if (reach.application != nullptr) reach.application->DisplayLost();
    _exit(1);
}

// FLTK forgets a window it destroys itself before the server tells of it,
// so a destroyed window it still knows was destroyed by someone else.
int OnXEvent(void* event, void* application) {
    const auto* x = static_cast<const XEvent*>(event);
    if (x->type == DestroyNotify && x->xdestroywindow.window == x->xdestroywindow.event) {
        if (dynamic_cast<FltkMainWindow*>(fl_find(x->xdestroywindow.window)) != nullptr) {
            reach.mainWindowDestroyed = true;
            static_cast<TApplication*>(application)->MainWindowGone();
        }
    }
    return 0;
}

// Once another program has destroyed the main window, FLTK's own taking
// down of it (its back buffer, its hiding) can only fail, and the program is
// ending: those errors are no news for the owner's terminal.
int OnXError(Display* display, XErrorEvent* error) {
    if (reach.mainWindowDestroyed || reach.fltksErrorHandler == nullptr) return 0;
    return reach.fltksErrorHandler(display, error);
}

}  // namespace

EndingWatch::EndingWatch(TApplication& application) : application_(application) {
    reach.application = &application;
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    reach.signalPipe = pipe_[1];
    struct sigaction action {};
    action.sa_handler = &OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // One the program was started with ignored keeps being ignored.
    for (const int number : HeededEndingSignals()) sigaction(number, &action, nullptr);
    Fl::add_fd(pipe_[0], FL_READ, &OnSignalNumber, &application_);
}

EndingWatch::~EndingWatch() {
    reach.application = nullptr;
    if (pipe_[0] < 0) return;
    // The handlers stay: a signal while the program ends anyway is dropped,
    // as it would be with nobody left to read it.
    reach.signalPipe = -1;
    Fl::remove_fd(pipe_[0]);
    for (const int fd : pipe_) close(fd);
}

void EndingWatch::AlsoOnDisplayLoss() { XSetIOErrorHandler(&OnDisplayLost); }

void EndingWatch::AlsoWhenTheMainWindowIsDestroyed() {
    Fl::add_system_handler(&OnXEvent, &application_);
    reach.fltksErrorHandler = XSetErrorHandler(&OnXError);
}

}  // namespace tavrel
