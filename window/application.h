#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "words/error_text.h"

namespace tavrel {

class TForm1;

// Message box flags and answers, with the values Windows gives them.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x00000000u,
    MB_YESNO = 0x00000004u,
    MB_ICONSTOP = 0x00000010u,
    MB_ICONQUESTION = 0x00000020u,
    MB_ICONWARNING = 0x00000030u,
    MB_DEFBUTTON2 = 0x00000100u,
};
enum MessageBoxAnswer : int { IDOK = 1, IDYES = 6, IDNO = 7 };

// The title an application gets when it never sets one: the executable's file
// name without its directory, cut at its first full stop, every letter after
// the first in lower case ("C:\\Apps\\TAVREL.EXE" gives "Tavrel").
std::string ApplicationTitleFromPath(const std::string& executablePath);

// What a progress box shows.
struct ProgressView {
    std::string heading;  // what runs where; may hold several lines
    double fraction = 0;  // of the whole run, 0 to 1
    std::string status;   // the step and the time left
    bool cancellable = false;
};

// A modal box over the main window that shows a run going on and, while
// there is something to cancel, a Cancel button (Escape and the box's close
// button press it too). It closes when destroyed.
class ProgressBox {
public:
    virtual ~ProgressBox() = default;
    virtual void Show(const ProgressView& view) = 0;
    // Whether Cancel has been pressed since the box opened.
    virtual bool CancelPressed() const = 0;
};

// The application object: starts the window system, builds the main window
// from its description, runs the message loop and shows modal boxes.
// Errors that leave an event handler end up here and are shown, never lost;
// the program goes on. Each platform has its own source file for the parts
// that touch the window system.
class TApplication {
public:
    TApplication();
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    // Creates the form and its window; the first form created is the main one.
    void CreateForm(std::unique_ptr<TForm1>& form);
    // Shows the main window and dispatches input until it is closed.
    void Run();

    // Modal, owned by the main window; returns once dismissed, with the
    // answer (IDOK, or IDYES / IDNO for MB_YESNO).
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
    // The error box of a port with nothing behind it, which offers the ports
    // present (`offered`: a button's label each, three at most) beside OK;
    // returns the index of the one chosen, or -1 for OK, Escape or closing.
    virtual int OfferPorts(const std::string& text, const std::string& caption,
                           const std::vector<std::string>& offered);

    // Runs an event handler; an error it raises is shown in the error box.
    void HandleEvent(const std::function<void()>& handler);
    void ShowException(const std::exception& error);

    // Long work on another thread, with the window kept alive meanwhile.
    virtual std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& caption);
    // Dispatches input and repaints until woken or until atMost has passed.
    virtual void ProcessEvents(std::chrono::milliseconds atMost);
    // From any thread: makes the window's thread return from ProcessEvents.
    virtual void Wake();

    // A run marks itself here, so that nothing starts a second one and a
    // request to close the main window meanwhile is asked about first. It
    // leaves a way to stop it and wait until its port is released, for an
    // end that cannot wait for the window's loop (the display lost).
    // It also says whether the whole sequence is out, after which stopping
    // it only skips the wait and the notice.
    struct ActiveRun {
        std::function<void()> stopAndWait;
        std::function<bool()> sequenceSent;
    };
    bool RunInProgress() const { return static_cast<bool>(activeRun_.stopAndWait); }
    void SetActiveRun(ActiveRun run) { activeRun_ = std::move(run); }
    void StopActiveRun() {
        if (activeRun_.stopAndWait) activeRun_.stopAndWait();
    }
    // Closing the main window: at once when no run is in progress; during one
    // only if the owner confirms, and then after the run has been stopped.
    // With a box up and no run, the box closes with the window: a close is
    // never dropped.
    void RequestClose();
    // The main window was destroyed from outside (not closed through us): a
    // run in progress is stopped as by Cancel, every box lets go, and the
    // program ends once the port is released.
    void MainWindowGone();
    // Whether an open message box is to close now, unanswered: the program is
    // ending, its window gone, or the owner closed the window over the box.
    bool BoxesShouldLetGo() const { return Ending() || mainWindowGone_ || closeWhenTheBoxCloses_; }
    bool CloseRequested() const { return closeRequested_; }
    void CloseMainWindow();

    // A signal to end (SIGTERM, SIGINT, SIGHUP): a run in progress is stopped
    // as by Cancel, its port released, every box closed, and the program
    // ends with status 128 + the signal's number.
    void EndForSignal(int signalNumber);
    bool Ending() const { return exitStatus_ != 0; }
    int ExitStatus() const { return exitStatus_; }

    std::string Title;

private:
    // What each platform does in its own files; the rules around them (the
    // focus after a box) are kept once, in application.cpp.
    int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
    int ShowPortOfferBox(const std::string& text, const std::string& caption, const std::vector<std::string>& offered);
    std::unique_ptr<ProgressBox> ShowProgressBox(const std::string& caption);
    void FocusMainWindowItself();

    struct Platform;
    std::unique_ptr<Platform> platform_;
    ActiveRun activeRun_;
    int boxesOpen_ = 0;
    bool closeWhenTheBoxCloses_ = false;
    bool mainWindowGone_ = false;
    bool closeRequested_ = false;
    int exitStatus_ = 0;
};

}  // namespace tavrel
