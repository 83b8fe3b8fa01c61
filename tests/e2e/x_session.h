#pragma once
// Drives real windows in the X server named by DISPLAY with xdotool, the way
// a person would: find a window by its title, click at a position, press a key.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/test_locales.h"
#include "support/test_ports.h"
#include "support/argument_vector.h"

extern char** environ;

namespace tavrel::testing {

inline std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

// A window's title as UTF-8: _NET_WM_NAME where it is set, else WM_NAME.
inline std::string WindowTitle(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long length = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 4096, False, utf8, &type, &format, &length, &after, &data) ==
            Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<const char*>(data), length);
        XFree(data);
    }
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// A window may go between being listed and being looked at: that is no
// fault of the test's, which Xlib's default would end.
inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The windows straight under the root that are on screen now, with their
// places. No window manager runs, so a program's windows stand there; their
// own inner windows (Wine's client areas) are no windows to close or to type
// into.
inline std::vector<std::pair<Window, XWindowAttributes>> VisibleTopLevelWindows(Display* display) {
    std::vector<std::pair<Window, XWindowAttributes>> shown;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable) {
            shown.emplace_back(children[i], attributes);
        }
    }
    if (children != nullptr) XFree(children);
    return shown;
}

// Visible top-level windows whose title is exactly `title` (byte for byte,
// in UTF-8), looked up in the X server directly: the tests ask this many
// times a second, and a program started for each look would load the
// machine.
// Under a window manager a program's window stands inside the manager's
// frame, an untitled window straight under the root.
inline std::vector<std::string> WindowsTitled(const std::string& title) {
    std::vector<std::string> found;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return found;
    XSetErrorHandler(&IgnoreXErrors);
    for (const auto& [window, attributes] : VisibleTopLevelWindows(display)) {
        const std::string shown = WindowTitle(display, window);
        if (shown == title) found.push_back(std::to_string(window));
        if (!shown.empty()) continue;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) continue;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes inner{};
            if (XGetWindowAttributes(display, children[i], &inner) != 0 && inner.map_state == IsViewable &&
                WindowTitle(display, children[i]) == title) {
                found.push_back(std::to_string(children[i]));
            }
        }
        if (children != nullptr) XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

inline std::optional<std::string> WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        const auto ids = WindowsTitled(title);
        if (!ids.empty()) return ids.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

inline bool WaitForNoWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!WindowsTitled(title).empty()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// X, Y, WIDTH and HEIGHT of a window (xdotool's --shell form).
inline std::map<std::string, int> Geometry(const std::string& window) {
    std::map<std::string, int> values;
    std::istringstream lines(Run("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
    }
    return values;
}

inline std::pair<int, int> ScreenSize() {
    int w = 0, h = 0;
    std::istringstream(Run("xdotool getdisplaygeometry")) >> w >> h;
    return {w, h};
}

inline void ClickAt(const std::string& window, int x, int y) {
    Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

// The pointer to the screen's corner, away from where windows open: left
// over a button by the case before, it brings up that button's tooltip once
// the next window opens under it, and the tooltip covers what a case reads
// off the screen and takes a click meant for the button under it.
inline void ParkThePointer() { Run("xdotool mousemove 0 0"); }

// Cases that share an X server (under Wine) follow one another: waits until
// the window of the case before is gone (taken for the next program's, it
// would vanish under the checks) and parks the pointer.
inline void ClearTheScreenForTheNextProgram() {
    if (!WaitForNoWindow("Tavrel", std::chrono::seconds(10))) {
        throw std::runtime_error("an earlier program's window stayed up");
    }
    ParkThePointer();
}

inline void PressKey(const std::string& window, const std::string& key) {
    Run("xdotool windowfocus --sync " + window + " key " + key);
}

// A rectangle of the screen, in pixels.
struct ScreenArea {
    int left, top, width, height;
};

// The pixels on screen in a rectangle, as the X server shows them now:
// whatever window is on top there, painted or not.
inline std::vector<unsigned long> ScreenPixels(int x, int y, int w, int h) {
    std::vector<unsigned long> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return pixels;
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap)) {
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) pixels.push_back(XGetPixel(image, col, row));
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

// The pixels of `area` out of a picture of the whole screen, `screenWidth` wide.
inline std::vector<unsigned long> PartOf(const std::vector<unsigned long>& screen, int screenWidth,
                                         const ScreenArea& area) {
    std::vector<unsigned long> part;
    for (int row = area.top; row < area.top + area.height; ++row) {
        const auto start = screen.begin() + static_cast<std::ptrdiff_t>(row) * screenWidth + area.left;
        part.insert(part.end(), start, start + area.width);
    }
    return part;
}

// Waits until a part of the screen shows something painted: dark pixels (a
// text, a frame), the same in two looks a little apart.
inline bool WaitUntilPainted(int x, int y, int w, int h, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<unsigned long> last;
    while (std::chrono::steady_clock::now() < end) {
        const auto now = ScreenPixels(x, y, w, h);
        bool dark = false;
        for (const unsigned long pixel : now) {
            dark = dark || ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) < 3 * 0x60;
        }
        if (dark && now == last) return true;
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return false;
}

// The same for a window, wherever it stands.
inline bool WaitUntilPainted(const std::string& window, std::chrono::milliseconds timeout) {
    const std::map<std::string, int> at = Geometry(window);
    if (at.count("WIDTH") == 0 || at.count("HEIGHT") == 0) return false;
    return WaitUntilPainted(at.at("X"), at.at("Y"), at.at("WIDTH"), at.at("HEIGHT"), timeout);
}

// Whether some client holds the keyboard now, as an open popup menu does.
inline bool KeyboardGrabbed() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const int result =
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return result == AlreadyGrabbed || result == GrabFrozen;
}

// Waits until some client holds the keyboard, as an open popup menu does:
// keys sent before then would go to the window under it.
inline bool WaitForKeyboardGrab(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!KeyboardGrabbed()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The window that holds the keyboard's focus now, as the X server sees it;
// a window manager's frame counts for the window inside it.
inline bool HoldsTheKeyboardFocus(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    bool holds = false;
    for (Window at = focus; at != 0 && at != DefaultRootWindow(display) && !holds;) {
        holds = std::to_string(at) == window;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, at, &root, &parent, &children, &count) == 0) break;
        if (children != nullptr) XFree(children);
        at = parent;
    }
    // The frame holds it for the window inside: look down one level too.
    if (!holds && focus != 0) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, focus, &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count; ++i) holds = holds || std::to_string(children[i]) == window;
            if (children != nullptr) XFree(children);
        }
    }
    XCloseDisplay(display);
    return holds;
}

// The window a window manager has made the active one, from its own word
// on the root window; nothing where none runs.
inline std::string ActiveWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {};
    Atom type = None;
    int format = 0;
    unsigned long length = 0, after = 0;
    unsigned char* data = nullptr;
    std::string active;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1,
                           False, XA_WINDOW, &type, &format, &length, &after, &data) == Success &&
        data != nullptr) {
        if (length == 1) active = std::to_string(*reinterpret_cast<const Window*>(data));
        XFree(data);
    }
    XCloseDisplay(display);
    return active;
}

// Waits until the window manager has given `window` the focus, as it does a
// new box, and the X server agrees: keys a person types then reach it.
inline bool WaitUntilActive(const std::string& window, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (ActiveWindow() != window || !HoldsTheKeyboardFocus(window)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Asks the window manager to close the window, as its title bar's button or
// a taskbar does; the manager then asks the window itself.
inline void CloseThroughTheWindowManager(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from a pager or a taskbar: a person's request
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XCloseDisplay(display);
}

// Keys typed as a person types them, to whatever holds the focus (the
// window manager hears its own, Alt+F4 among them).
inline void TypeKeys(const std::string& keys) { Run("xdotool key " + keys); }

inline bool WaitForNoKeyboardGrab(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (KeyboardGrabbed()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Asks the window to close, as a window manager's close button does.
inline void AskToClose(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

// A plain window laid over a part of the screen for as long as it lives, as
// another program's window would cover ours.
class CoveringWindow {
public:
    CoveringWindow(int x, int y, int w, int h) : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) throw std::runtime_error("no X server");
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0xFF00FF;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(w),
                                static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display_, window_);
        XSync(display_, False);
    }
    ~CoveringWindow() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;

private:
    Display* display_;
    Window window_;
};

// A program started with extra environment variables, ended by its id.
class ChildProcess {
public:
    // `standardError`, where given, is the file its standard error goes to.
    ChildProcess(const std::vector<std::string>& command, const std::map<std::string, std::string>& extraEnvironment,
                 const std::string& standardError = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (extraEnvironment.count(entry.substr(0, entry.find('='))) == 0) env.push_back(entry);
        }
        for (const auto& [name, value] : extraEnvironment) {
            RefuseAnEmptyPort(name, value);
            env.push_back(name + "=" + value);
        }
        RefuseALanguageTheLocaleIgnores(extraEnvironment, env);
        std::vector<char*> envp = ArgumentVector(env);
        std::vector<std::string> args = command;
        std::vector<char*> argv = ArgumentVector(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!standardError.empty()) {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, standardError.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        const int started = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0) throw std::runtime_error("cannot start " + command.front());
    }
    ~ChildProcess() {
        if (Running()) kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() {
        if (exited_) return false;
        exited_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        return !exited_;
    }

    pid_t Pid() const { return pid_; }

    // The exit status once the program has ended by itself within the
    // timeout; nothing if it is still running or was killed by a signal.
    std::optional<int> ExitStatus(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Running() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!exited_ || !WIFEXITED(status_)) return std::nullopt;
        return WEXITSTATUS(status_);
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

}  // namespace tavrel::testing
