#pragma once
// The window's rule book: what the program does for each thing an owner,
// another program or the system can do to it, in each state the window can
// be in. Both builds only carry out what it says, so a close, a key or a
// signal is answered the same way on every desktop.

#include <string_view>

namespace tavrel {

// What is up on screen, from the top: a question asked over a run comes
// before the run, a box before the main window.
enum class WindowState {
    Idle,           // the main window alone
    PortMenu,       // a button's port menu is open
    ErrorBox,       // an error box, or the box that says a run was cancelled
    OfferBox,       // the error box that offers the ports present
    Running,        // a run before its last packet, its progress box with Cancel
    LastPacketOut,  // the last packet has begun: the box counts down the reboot
    CloseQuestion,  // asked whether to stop the run and close
    Notice,         // the "Finish" notice, the port still held behind it
};

enum class WindowEvent {
    Close,            // the title bar's close, Alt+F4, a taskbar's close
    Destroyed,        // the main window destroyed by another program
    Signal,           // SIGTERM, SIGINT or SIGHUP
    DisplayLost,      // the connection to the display gone
    Return,
    Space,
    Escape,
    Tab,
    RightClick,       // on a button of the main window
    MenuKey,          // the menu key or Shift+F10 on a button
    MenuModeKey,      // Alt or F10 alone, which would enter a menu bar
    LastPacketBegan,  // the run's own step, while something is up
    // The box on top closed (its title bar's button, Alt+F4): the focus is
    // on the box, so a close the owner meant for the program may reach it.
    BoxClose,
};

enum class WindowOutcome {
    Nothing,
    // Every menu and box goes first, so nothing left on screen can start a
    // run; then the program ends (status 0, or 128 + the signal's number).
    End,
    // The run stops as by Cancel, or once its last packet has begun, that
    // packet goes out whole and the wait and the notice are skipped; every
    // box goes and the program ends once the port is released.
    EndRunThenEnd,
    AskWhetherToStop,      // the close question, once
    KeepTheOneQuestion,    // it is up already: no second one
    AskAsComplete,         // the question changes into the wording for a whole sequence
    PressFocusedButton,
    Dismiss,               // No, Cancel, or closing the box or the menu
    MoveFocus,
    OpenPortMenu,
    ChooseMarkedLine,      // the menu's own choice
};

WindowOutcome Rule(WindowState state, WindowEvent event);

std::string_view NameOf(WindowState state);
std::string_view NameOf(WindowEvent event);
std::string_view NameOf(WindowOutcome outcome);

}  // namespace tavrel
