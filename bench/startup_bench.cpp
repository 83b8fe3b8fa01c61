// From process start to the main window mapped and painted, and the peak
// memory of the process, over several starts. Needs an X server in DISPLAY
// (the bench script runs one). Prints figures; fails nothing.
//
//   startup_bench PROGRAM [runs]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// VmHWM is the kernel's high-water mark of resident memory, so one late reading gives the peak so
// far. Returns -1 when the file or the line is not there.
long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // atol skips the blanks and stops at the unit: "VmHWM:    5120 kB" gives 5120.
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// The window counts as painted once its centre pixel is no longer the black
// of an empty Xvfb screen.
bool Painted(Display* display, Window window) {
    XWindowAttributes attributes;
    // XGetImage on an unmapped window is a BadMatch error, which Xlib's default handler answers by
    // exiting, so the map state is checked first.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    // A single pixel is read, halfway across and four rows below the top edge: (200, 4) in a
    // window 400 wide.
    XImage* image = XGetImage(display, window, attributes.width / 2, 4, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel != 0;
}

// Times are in milliseconds from just before the spawn; a figure that was never reached stays -1.
struct Start {
    double mapped = -1, painted = -1;
    long peakKb = -1;
};

Start MeasureOneStart(Display* display, const char* program) {
    const Window root = DefaultRootWindow(display);
    // Selecting on the root reports the mapping of its direct children, so the program's window is
    // found without knowing its id.
    XSelectInput(display, root, SubstructureNotifyMask);
    // True discards events still queued, so a window from the previous start is not taken for this
    // one.
    XSync(display, True);
    Start result;
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto started = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return result;
    Window window = 0;
    // Polls without sleeping, for up to 10 seconds, so no sleep interval is added to the times.
    while (Ms(Clock::now() - started) < 10000 && result.painted < 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && window == 0) {
                window = event.xmap.window;
                result.mapped = Ms(Clock::now() - started);
            }
        }
        if (window != 0 && Painted(display, window)) result.painted = Ms(Clock::now() - started);
    }
    struct timespec settle = {0, 200000000};
    nanosleep(&settle, nullptr);
    // Read before the kill, because an ended process no longer reports its memory.
    result.peakKb = PeakKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XSelectInput(display, root, NoEventMask);
    return result;
}

// Needs at least one value, which main ensures. An even count gives the upper middle: index 5, the
// sixth smallest, of 10.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [runs]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is no number, which max raises to one run.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X server in DISPLAY\n");
        return 2;
    }
    std::vector<double> mapped, painted, peakMb;
    std::printf("start  mapped-ms  painted-ms  peak-MB\n");
    for (int i = 1; i <= runs; ++i) {
        const Start s = MeasureOneStart(display, argv[1]);
        std::printf("%5d  %9.1f  %10.1f  %7.1f\n", i, s.mapped, s.painted, s.peakKb / 1024.0);
        mapped.push_back(s.mapped);
        painted.push_back(s.painted);
        peakMb.push_back(s.peakKb / 1024.0);
    }
    std::printf("median %8.1f  %10.1f  %7.1f\n", Median(mapped), Median(painted), Median(peakMb));
    XCloseDisplay(display);
    return 0;
}
