// The window's rule book, state by event, and the application carrying it
// out where no run is involved; no display needed.
#include "window/window_rules.h"

#include <gtest/gtest.h>

#include "support/recording_application.h"
#include "window/main_form.h"

namespace tavrel {
namespace {

using S = WindowState;
using E = WindowEvent;
using O = WindowOutcome;

constexpr S kAllStates[] = {S::Idle,    S::PortMenu,      S::ErrorBox,      S::OfferBox,
                            S::Running, S::LastPacketOut, S::CloseQuestion, S::Notice};

TEST(WindowRules, AnswerEachPromiseOfTheReadme) {
    const struct {
        S state;
        E event;
        O outcome;
    } cases[] = {
        // Closes, destroys and signals with no run: everything goes, then the end.
        {S::Idle, E::Close, O::End},
        {S::PortMenu, E::Close, O::End},
        {S::PortMenu, E::Signal, O::End},
        {S::PortMenu, E::Destroyed, O::End},
        {S::OfferBox, E::Close, O::End},
        {S::ErrorBox, E::Signal, O::End},
        // During a run: asked once before the last packet, never after it.
        {S::Running, E::Close, O::AskWhetherToStop},
        {S::CloseQuestion, E::Close, O::KeepTheOneQuestion},
        {S::CloseQuestion, E::LastPacketBegan, O::AskAsComplete},
        {S::LastPacketOut, E::Close, O::EndRunThenEnd},
        {S::Notice, E::Close, O::EndRunThenEnd},
        {S::Running, E::Signal, O::EndRunThenEnd},
        {S::CloseQuestion, E::Destroyed, O::EndRunThenEnd},
        {S::Running, E::DisplayLost, O::EndRunThenEnd},
        // Keys: Return and Space press what has the focus in a box; Escape is
        // No, Cancel or closing; Return starts nothing from the main window.
        {S::Idle, E::Return, O::Nothing},
        {S::Idle, E::Space, O::PressFocusedButton},
        {S::Idle, E::Escape, O::Nothing},
        {S::CloseQuestion, E::Return, O::PressFocusedButton},
        {S::OfferBox, E::Return, O::PressFocusedButton},
        {S::OfferBox, E::Escape, O::Dismiss},
        {S::CloseQuestion, E::Escape, O::Dismiss},
        {S::Running, E::Escape, O::Dismiss},
        {S::PortMenu, E::Escape, O::Dismiss},
        {S::Idle, E::RightClick, O::OpenPortMenu},
        {S::Idle, E::MenuKey, O::OpenPortMenu},
        {S::Running, E::RightClick, O::Nothing},
        {S::Idle, E::Tab, O::MoveFocus},
        // A close of the box on top: the progress box's is the window's (the
        // focus is on it during a run); any other box's is its Escape.
        {S::Running, E::BoxClose, O::AskWhetherToStop},
        {S::LastPacketOut, E::BoxClose, O::EndRunThenEnd},
        {S::ErrorBox, E::BoxClose, O::Dismiss},
        {S::OfferBox, E::BoxClose, O::Dismiss},
        {S::CloseQuestion, E::BoxClose, O::Dismiss},
        {S::Notice, E::BoxClose, O::Dismiss},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rule(c.state, c.event), c.outcome)
            << NameOf(c.state) << " x " << NameOf(c.event) << ": wanted " << NameOf(c.outcome) << ", got "
            << NameOf(Rule(c.state, c.event));
    }
}

TEST(WindowRules, NeverDropACloseOrASignalAndNeverEnterMenuModeOrOpenAMenuOverAnother) {
    for (const S state : kAllStates) {
        for (const E event : {E::Close, E::Destroyed, E::Signal, E::DisplayLost}) {
            EXPECT_NE(Rule(state, event), O::Nothing) << NameOf(state) << " x " << NameOf(event);
        }
        EXPECT_EQ(Rule(state, E::MenuModeKey), O::Nothing) << NameOf(state);
        // A box closes as its Escape would, or as the window would; with no
        // box up there is none to close.
        const O boxClose = Rule(state, E::BoxClose);
        if (state == S::Idle || state == S::PortMenu) {
            EXPECT_EQ(boxClose, O::Nothing) << NameOf(state);
        } else {
            EXPECT_TRUE(boxClose == Rule(state, E::Escape) || boxClose == Rule(state, E::Close))
                << NameOf(state) << ": " << NameOf(boxClose);
        }
        if (state != S::Idle) {
            EXPECT_NE(Rule(state, E::RightClick), O::OpenPortMenu) << NameOf(state);
            EXPECT_NE(Rule(state, E::MenuKey), O::OpenPortMenu) << NameOf(state);
        }
    }
}

using testing::RecordingApplication;

// A control whose port menu offers one device, and which records a choice.
struct MenuButton {
    Control control{"Button1", ControlKind::Button, 0, 0, 0, 0, "", nullptr, nullptr,
                    [] { return std::vector<PortMenuEntry>{{"/dev/ttyUSB0", "/dev/ttyUSB0", false}}; },
                    [this](const std::string& device) { chosen.push_back(device); }};
    std::vector<std::string> chosen;
};

TEST(TApplicationRules, AnEndWithTheMenuOpenTakesTheMenuAwayAndItsChoiceStartsNothing) {
    const struct {
        const char* what;
        std::function<void(TApplication&)> end;
        int status;
    } ends[] = {
        {"a close", [](TApplication& a) { a.RequestClose(); }, 0},
        {"SIGTERM", [](TApplication& a) { a.EndForSignal(15); }, 143},
        {"the window destroyed", [](TApplication& a) { a.MainWindowGone(); }, 0},
    };
    for (const auto& e : ends) {
        RecordingApplication application;
        MenuButton button;
        bool closedWhileTheMenuWasUp = false;
        application.OpenPortMenu(WindowEvent::RightClick, button.control, [&](const std::vector<PortMenuEntry>& lines) {
            EXPECT_EQ(application.State(), WindowState::PortMenu);
            e.end(application);
            closedWhileTheMenuWasUp = application.mainWindowClosed;
            return lines.front().device;  // the line under the pointer as the menu went
        });
        EXPECT_EQ(application.dismissals, 1) << e.what << ": the menu was not told to go";
        EXPECT_FALSE(closedWhileTheMenuWasUp) << e.what << ": the window went before the menu";
        EXPECT_TRUE(button.chosen.empty()) << e.what << ": a choice made as the program ended ran";
        EXPECT_TRUE(application.mainWindowClosed) << e.what;
        EXPECT_EQ(application.ExitStatus(), e.status) << e.what;
        EXPECT_EQ(application.State(), WindowState::Idle) << e.what;
    }
}

TEST(TApplicationRules, AMenuOpensOnlyWithNothingElseUpAndAChoiceRuns) {
    RecordingApplication application;
    MenuButton button;
    const auto chooseFirst = [](const std::vector<PortMenuEntry>& lines) { return lines.front().device; };
    application.OpenPortMenu(WindowEvent::MenuKey, button.control, chooseFirst);
    EXPECT_EQ(button.chosen, std::vector<std::string>{"/dev/ttyUSB0"});

    // From inside an error box (a handler's) the menu cannot open.
    application.duringBox = [&](std::size_t) {
        application.OpenPortMenu(WindowEvent::RightClick, button.control, chooseFirst);
    };
    application.HandleEvent([] { throw std::runtime_error("Disk full"); });
    EXPECT_EQ(button.chosen.size(), 1u);
}

TEST(TApplicationRules, AnEndWithABoxUpLetsTheBoxGoFirstAndAnOfferedPortStartsNothing) {
    RecordingApplication application;
    application.offerChosen = 0;
    bool closedWithTheBoxUp = false;
    application.duringBox = [&](std::size_t) {
        EXPECT_EQ(application.State(), WindowState::OfferBox);
        application.RequestClose();
        EXPECT_TRUE(application.BoxesShouldLetGo());
        closedWithTheBoxUp = application.mainWindowClosed;
    };
    EXPECT_EQ(application.OfferPorts("Error: Can not open com3.", "tavrel", {"Erase on /dev/ttyS0"}), -1);
    EXPECT_FALSE(closedWithTheBoxUp);
    EXPECT_TRUE(application.mainWindowClosed);
    EXPECT_EQ(application.dismissals, 1);

    // Nothing more is shown once the program is ending.
    application.HandleEvent([] { throw std::runtime_error("Disk full"); });
    EXPECT_EQ(application.boxes.size(), 1u);
}

TEST(TApplicationRules, TheFocusAfterABoxIsOnTheWindowItself) {
    RecordingApplication application;
    application.MessageBox("Error: Can not open com3.", "tavrel", {BoxButtons::Ok, BoxSign::Stop});
    EXPECT_EQ(application.focus, RecordingApplication::Focus::MainWindow);
    EXPECT_FALSE(application.mainWindowClosed);
}

}  // namespace
}  // namespace tavrel
