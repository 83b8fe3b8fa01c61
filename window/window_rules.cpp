#include "window/window_rules.h"

#include <array>

namespace tavrel {
namespace {

using O = WindowOutcome;
constexpr std::size_t kEvents = static_cast<std::size_t>(WindowEvent::BoxClose) + 1;
constexpr std::size_t kStates = static_cast<std::size_t>(WindowState::Notice) + 1;
using Row = std::array<WindowOutcome, kEvents>;

// A row of the table, with the state it is for: one that leaves out a cell,
// or has one too many, does not compile, and neither does a table whose rows
// are not in the order the states are declared.
struct StateRow {
    WindowState state;
    Row cells;
};
template <class... Cells>
constexpr StateRow RowFor(WindowState state, Cells... cells) {
    static_assert(sizeof...(Cells) == kEvents, "a row has one cell for each event, in their order");
    return {state, Row{cells...}};
}
template <std::size_t N>
constexpr bool EachRowInItsPlace(const std::array<StateRow, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].state != static_cast<WindowState>(i)) return false;
    }
    return N == kStates;
}
// Names, one for each: a list one short does not compile.
template <std::size_t N, class... Names>
constexpr std::array<std::string_view, N> NamesFor(Names... names) {
    static_assert(sizeof...(Names) == N, "one name for each");
    return {names...};
}

// One row a state, one column an event, in the order the enums declare them:
//   Close, Destroyed, Signal, DisplayLost,
//   Return, Space, Escape, Tab,
//   RightClick, MenuKey, MenuModeKey, LastPacketBegan,
//   BoxClose
//
// Return never starts a run from the main window: a key held or pressed once
// too often after a box must start nothing. Alt and F10 never enter menu
// mode: the window has no menu bar, and on Windows that mode would hold up
// everything else the window's thread does. A close of the progress box is a
// close of the window (the focus is on the box during a run); a close of any
// other box is that box's Escape.
//
// Where our own code hears a key or a close it asks TApplication::Answer
// about the state on top and carries out the outcome: the main window, the
// progress box, and on Linux every box. Where the toolkit's own loop holds
// the keyboard, the toolkit carries a cell out by itself, with no hook of
// ours, and these cells only say what it does:
// - on Windows, the error box and the notice (the system's message box), the
//   box that offers ports and the close question (task dialogs): Return's
//   and Space's PressFocusedButton, Escape's and the box's close's Dismiss,
//   Tab's MoveFocus, in ErrorBox, OfferBox, CloseQuestion and Notice;
// - on both, the port menu (a popup menu's own loop): Return's
//   ChooseMarkedLine and Escape's Dismiss in PortMenu.
using S = WindowState;
constexpr std::array<StateRow, kStates> kRules{{
    RowFor(S::Idle, O::End, O::End, O::End, O::End,  //
           O::Nothing, O::PressFocusedButton, O::Nothing, O::MoveFocus,
           O::OpenPortMenu, O::OpenPortMenu, O::Nothing, O::Nothing,  //
           O::Nothing),
    RowFor(S::PortMenu, O::End, O::End, O::End, O::End,  //
           O::ChooseMarkedLine, O::Nothing, O::Dismiss, O::Nothing,
           O::Nothing, O::Nothing, O::Nothing, O::Nothing,  //
           O::Nothing),
    RowFor(S::ErrorBox, O::End, O::End, O::End, O::End,  //
           O::PressFocusedButton, O::PressFocusedButton, O::Dismiss, O::MoveFocus,
           O::Nothing, O::Nothing, O::Nothing, O::Nothing,  //
           O::Dismiss),
    RowFor(S::OfferBox, O::End, O::End, O::End, O::End,  //
           O::PressFocusedButton, O::PressFocusedButton, O::Dismiss, O::MoveFocus,
           O::Nothing, O::Nothing, O::Nothing, O::Nothing,  //
           O::Dismiss),
    RowFor(S::Running, O::AskWhetherToStop, O::EndRunThenEnd, O::EndRunThenEnd, O::EndRunThenEnd,  //
           O::PressFocusedButton, O::PressFocusedButton, O::Dismiss, O::MoveFocus,
           O::Nothing, O::Nothing, O::Nothing, O::Nothing,  //
           O::AskWhetherToStop),
    // Nothing is left to stop: a close only skips the wait and the notice.
    RowFor(S::LastPacketOut, O::EndRunThenEnd, O::EndRunThenEnd, O::EndRunThenEnd, O::EndRunThenEnd,  //
           O::Nothing, O::Nothing, O::Nothing, O::Nothing,
           O::Nothing, O::Nothing, O::Nothing, O::Nothing,  //
           O::EndRunThenEnd),
    RowFor(S::CloseQuestion, O::KeepTheOneQuestion, O::EndRunThenEnd, O::EndRunThenEnd, O::EndRunThenEnd,  //
           O::PressFocusedButton, O::PressFocusedButton, O::Dismiss, O::MoveFocus,
           O::Nothing, O::Nothing, O::Nothing, O::AskAsComplete,  //
           O::Dismiss),
    RowFor(S::Notice, O::EndRunThenEnd, O::EndRunThenEnd, O::EndRunThenEnd, O::EndRunThenEnd,  //
           O::PressFocusedButton, O::PressFocusedButton, O::Dismiss, O::MoveFocus,
           O::Nothing, O::Nothing, O::Nothing, O::Nothing,  //
           O::Dismiss),
}};
static_assert(EachRowInItsPlace(kRules), "one row for each state, in the order the states are declared");

}  // namespace

WindowOutcome Rule(WindowState state, WindowEvent event) {
    return kRules[static_cast<std::size_t>(state)].cells[static_cast<std::size_t>(event)];
}

std::string_view NameOf(WindowState state) {
    constexpr auto names = NamesFor<kStates>("idle", "port menu", "error box", "offer box", "running", "last packet out",
                                             "close question", "notice");
    return names[static_cast<std::size_t>(state)];
}

std::string_view NameOf(WindowEvent event) {
    constexpr auto names = NamesFor<kEvents>("close", "destroyed", "signal", "display lost", "Return", "Space", "Escape",
                                             "Tab", "right-click", "menu key", "Alt or F10", "last packet began",
                                             "close of the box");
    return names[static_cast<std::size_t>(event)];
}

std::string_view NameOf(WindowOutcome outcome) {
    constexpr auto names = NamesFor<static_cast<std::size_t>(WindowOutcome::ChooseMarkedLine) + 1>(
        "nothing", "end", "end the run, then end", "ask whether to stop", "keep the one question", "ask as complete",
        "press the focused button", "dismiss", "move the focus", "open the port menu", "choose the marked line");
    return names[static_cast<std::size_t>(outcome)];
}

}  // namespace tavrel
