#pragma once
// What only a toolkit can do for the window: one interface, so that the
// application's rules around it (window/application.cpp) are kept once and
// link no toolkit. FLTK's is in window/fltk/, Win32's in window/win32/, and
// the tests' recorder in tests/support/. Each is made with the application
// it serves and calls back into it (Answer, StepTheRun, BoxesShouldLetGo).

#include <memory>
#include <string>
#include <vector>

namespace tavrel {

class TForm1;
class ProgressBox;
enum class BoxAnswer;
struct BoxStyle;

class WindowPlatform {
public:
    virtual ~WindowPlatform() = default;

    // Starts the window system; sets the application's title.
    virtual void Initialize() = 0;
    // The window of a form just made; the first is the main one.
    virtual void CreateMainWindow(TForm1& form) = 0;
    // Shows the main window and dispatches input until it is closed.
    virtual void Run() = 0;
    virtual void CloseMainWindow() = 0;

    // A box let go returns TApplication::kNoAnswer (or -1 for the offer).
    virtual BoxAnswer ShowMessageBox(const std::string& text, const std::string& caption, BoxStyle style) = 0;
    virtual int ShowPortOfferBox(const std::string& text, const std::string& caption,
                                 const std::vector<std::string>& offered) = 0;
    virtual std::unique_ptr<ProgressBox> ShowProgressBox(const std::string& caption) = 0;
    virtual void FocusMainWindowItself() = 0;
    // False when there is no progress box to take the focus.
    virtual bool FocusProgressBox() = 0;
    // Closes an open menu and makes open boxes look at BoxesShouldLetGo now.
    virtual void DismissMenusAndBoxes() = 0;

    // A run on `port` begins: until RunOver, the window is woken every
    // little while as the run wakes it, so that its box counts down when
    // the run says nothing, and the system is told why the session should
    // wait (where it asks).
    virtual void RunBegins(const std::string& port) = 0;
    virtual void RunOver() = 0;

    // From any thread: the window's thread calls StepTheRun from whatever
    // loop it is in, the main one or a box's.
    virtual void Wake() = 0;
};

}  // namespace tavrel
