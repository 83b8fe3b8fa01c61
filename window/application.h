#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "erase_link/erase_run.h"
#include "window/port_menu.h"
#include "window/window_layers.h"
#include "window/window_platform.h"
#include "window/window_rules.h"
#include "words/error_text.h"

namespace tavrel {

class TForm1;
struct Control;

// A run the window follows, as the application needs it: looked at on the
// window's thread whenever the run wakes it, until it has ended.
class FollowedRun {
public:
    virtual ~FollowedRun() = default;
    // As the owner chose it, for what the system and the standard error are told.
    virtual const std::string& Port() const = 0;
    // One look at the run: its new phases told to the application
    // (RunMovedOn), its progress shown, the owner's Cancel or a close passed
    // on. Opens no box, so any event loop may take it.
    virtual RunSnapshot Look() = 0;
    // The notice has gone: the run releases its port and ends.
    virtual void NoticeDismissed() = 0;
    // Once it has ended and nothing else is up: how it ended, where that
    // needs a box (a cancel, an error).
    virtual void TellHowItEnded() = 0;
    // For an end that cannot wait for the window's loop (the display lost,
    // the session ending): ends the run and returns once its port is
    // released, with whether the whole sequence went out. The program ends
    // right after: nothing is shown or closed meanwhile.
    virtual bool EndAndWait() = 0;
};

// What a message box shows, for each toolkit to draw in its own way: its
// buttons, with the one that has the focus first, and the sign beside its
// text.
enum class BoxButtons {
    Ok,
    YesNo,           // Yes has the focus first
    YesNoDefaultNo,  // No has it: the safe answer first
};
enum class BoxSign { NoSign, Stop, Question, Warning };
struct BoxStyle {
    BoxButtons buttons = BoxButtons::Ok;
    BoxSign sign = BoxSign::NoSign;
};
inline bool operator==(BoxStyle a, BoxStyle b) { return a.buttons == b.buttons && a.sign == b.sign; }
inline bool operator!=(BoxStyle a, BoxStyle b) { return !(a == b); }

// The button a box was closed with, or Unanswered for a box let go.
enum class BoxAnswer { Unanswered, Ok, Yes, No };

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
// there is something to cancel, a Cancel button (Escape presses it too). A
// close of the box (its title bar's button, Alt+F4) is a close of the main
// window, which the focus on the box would otherwise keep from it. It closes
// when destroyed.
class ProgressBox {
public:
    virtual ~ProgressBox() = default;
    virtual void Show(const ProgressView& view) = 0;
    // Whether Cancel has been pressed since the box opened.
    virtual bool CancelPressed() const = 0;
};

// The application object: starts the window system, builds the main window
// from its description, runs the message loop and shows modal boxes.
// It follows a run rather than waiting inside it: a click hands it the run
// (Follow) and returns; each wake-up of the run is one StepTheRun, from
// whatever loop is running, and what the run brings (the notice, the
// question again, how it ended) is shown once nothing is up over it. What
// is up and what is due is held in WindowLayers.
// Errors that leave an event handler end up here and are shown, never lost;
// the program goes on. Each platform has its own source file for the parts
// that touch the window system.
class TApplication {
public:
    // With the toolkit this build draws with (its platform file makes it).
    TApplication();
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    // Creates the form and its window; the first form created is the main one.
    void CreateForm(std::unique_ptr<TForm1>& form);
    // Shows the main window and dispatches input until it is closed; a run
    // still going on then is ended, and its port released, before it returns.
    void Run();

    // Modal, owned by the main window; returns once dismissed, with the
    // button it was closed with (Escape and its close give OK, or No).
    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxStyle style);
    // The error box of a port with nothing behind it, which offers the ports
    // present (`offered`: a button's label each, three at most) beside OK;
    // returns the index of the one chosen, or -1 for OK, Escape or closing.
    int OfferPorts(const std::string& text, const std::string& caption,
                           const std::vector<std::string>& offered);

    // Runs an event handler; an error it raises is shown in the error box.
    void HandleEvent(const std::function<void()>& handler);
    void ShowException(const std::exception& error);

    // Long work on another thread, with the window kept alive meanwhile.
    std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& caption);
    // From any thread: the window's thread takes a step of the run it
    // follows (StepTheRun), from whatever loop it is in.
    void Wake() { platform_->Wake(); }

    // The run the window follows, from its first step until its port is
    // released: nothing starts a second one meanwhile. Follow returns at
    // once; the run is then followed only through its wake-ups, each a call
    // of StepTheRun from whatever event loop runs (a question, a menu, a
    // window being moved), so the box never stops counting.
    bool RunInProgress() const { return run_ != nullptr; }
    // The same, or its end is still to be told.
    bool FollowingARun() const { return run_ != nullptr || ended_ != nullptr; }
    void Follow(std::unique_ptr<FollowedRun> run);
    // The one path that steps the run: one look at it, then whatever is due
    // and can be shown now (the question again, the notice, how the run
    // ended, the end of the program).
    void StepTheRun();
    // From the run's look: it has moved on to `phase`, and a question that
    // no longer holds is let go.
    void RunMovedOn(RunPhase phase);

    // Where the window stands, as the rule book sees it.
    WindowState State() const { return layers_.Top(); }
    // Answers an event as the rule book says; returns the outcome, for the
    // drawing code to carry out what only it can (a key to its button).
    WindowOutcome Answer(WindowEvent event);
    void RequestClose() { Answer(WindowEvent::Close); }
    // The main window destroyed from outside (not closed through us).
    void MainWindowGone();
    // SIGTERM, SIGINT or SIGHUP: the program ends with 128 + its number.
    void EndForSignal(int signalNumber);
    // The system's session (a logoff, a shutdown) asks whether it may end:
    // not while a run is before its last packet, which holds it for the
    // seven seconds of the sequence at most.
    bool SessionMayEnd() const { return layers_.RunState() != WindowState::Running; }
    // The session ends now, whether it asked or not, and the system ends the
    // program once this returns: a run ends as for SIGTERM (stopped as by
    // Cancel before its last packet; after it, without the wait and the
    // notice) and is waited for until its port is released. The caller then
    // ends the program with ExitStatus() itself.
    void SessionEnding();
    // The display is gone: nothing can be shown or asked any more, and the
    // caller ends the program when this returns; a run is ended first and
    // its port released.
    void DisplayLost();

    // A button's port menu, opened as the rule book allows: `show` pops it
    // up with the entries and returns the device chosen, or nothing. A
    // choice made as the program ends starts nothing.
    void OpenPortMenu(WindowEvent opener, const Control& control,
                      const std::function<std::string(const std::vector<PortMenuEntry>&)>& show);

    // Whether an open box or menu is to close now, unanswered: the program
    // is ending, or the question it asks no longer holds (the last packet
    // went out while it was up).
    bool BoxesShouldLetGo() const { return layers_.TopLetGo(); }
    // A box let go answers this.
    static constexpr BoxAnswer kNoAnswer = BoxAnswer::Unanswered;
    // The program is to end: a run ends at once (stopped, or with its last
    // packet out, without the wait and the notice), and the main window
    // closes once nothing is left up.
    bool Ending() const { return layers_.Ending(); }
    int ExitStatus() const { return layers_.ExitStatus(); }

    std::string Title;

protected:
    // With another platform: the tests' recorder, which links no toolkit.
    explicit TApplication(WindowPlatform& platform) : platform_(&platform) {}

private:
    class ShownWhileUp;

    BoxAnswer ShowBoxAs(WindowState state, const std::string& text, const std::string& caption, BoxStyle style);
    void ShowWhatIsDue();
    void ShowNotice();
    void TellHowTheRunEnded();
    void CloseMainWindow();
    void RunIsOver();
    void EndWithEverythingGone();
    void EndTheRunThenEnd();
    void AskWhetherToStop();
    void AfterABox();

    std::unique_ptr<WindowPlatform> ownPlatform_;  // the toolkit's, unless given another
    WindowPlatform* platform_;
    WindowLayers layers_;
    std::unique_ptr<FollowedRun> run_;    // while it lasts
    std::unique_ptr<FollowedRun> ended_;  // until its end is told
};

}  // namespace tavrel
