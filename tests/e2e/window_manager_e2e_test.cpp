// The Linux program under a window manager that frames its windows and gives
// each new box the focus, as on an owner's desktop: the closes and keys a
// person reaches through the manager (Alt+F4) land on whatever box is up.
#include "e2e/erase_scenarios.h"
#include "e2e/linux_program.h"

namespace tavrel::testing {
namespace {

// The window manager frames, places and focuses a new window after it has
// drawn itself: a click before then may land where it no longer stands.
class UnderAWindowManager : public EraseEndToEnd<LinuxProgram> {
protected:
    void SetUp() override {
        EraseEndToEnd<LinuxProgram>::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitUntilActive(window_, 10s)) << "the window manager never gave the main window the focus";
    }
};
// The shared cases run without a window manager, in the other program.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EraseEndToEnd);

// During a run the progress box has the focus, so the window manager's close
// (Alt+F4, the title bar's button) reaches it: it is a close of the window,
// asked about before the last packet and, once the last packet is out,
// ending the program without the notice. The close is asked of the manager
// as a taskbar asks it: Alt+F4 typed through it was now and then lost under
// a full load, before it reached the program.
TEST_F(UnderAWindowManager, TheManagersCloseOfTheProgressBoxClosesTheWindowAsItsCloseDoes) {
    ClickButton(2);
    const auto box = WaitForWindow(kProgressTitle, 10s);
    ASSERT_TRUE(box) << "no progress box";
    ASSERT_TRUE(WaitUntilActive(*box, 5s)) << "the window manager gave the progress box no focus";
    ASSERT_GE(com2_.WaitForBytes(1, 5s).size(), 1u);
    CloseThroughTheWindowManager(*box);
    const auto question = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(question) << "a close of the progress box asked nothing";
    EXPECT_TRUE(WindowsTitled(kProgressTitle).size() == 1u) << "the progress box went with the question up";
    ASSERT_TRUE(WaitUntilActive(*question, 5s));
    const std::size_t before = com2_.Arrivals().size();
    TypeKeys("Escape");  // No
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s));
    EXPECT_GT(com2_.WaitForBytes(before + 2, 2s).size(), before) << "a No must leave the run going";

    ASSERT_EQ(com2_.WaitForBytes(57, 15s).size(), 57u);
    ASSERT_TRUE(WaitUntilActive(*box, 5s)) << "the progress box lost the focus to the window behind it";
    CloseThroughTheWindowManager(*box);
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(0)) << "a close after the last packet did not end it";
    EXPECT_TRUE(WindowsTitled("Finish").empty());
    EXPECT_TRUE(WaitUntilReleased(com2_.Path()));
}

// Any other box's close is its Escape: it goes, and the program goes on.
TEST_F(UnderAWindowManager, TheManagersCloseOfAnErrorBoxOrTheCancelledNoticeOnlyClosesIt) {
    ClickButton(3);
    const auto error = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(error) << "no error box";
    ASSERT_TRUE(WaitUntilActive(*error, 5s));
    CloseThroughTheWindowManager(*error);
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s)) << "a close left the error box up";

    ClickButton(2);
    const auto box = WaitForWindow(kProgressTitle, 10s);
    ASSERT_TRUE(box);
    ASSERT_TRUE(WaitUntilActive(*box, 5s));
    TypeKeys("Escape");  // Cancel, which a close is not
    const auto cancelled = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(cancelled) << "Escape on the progress box did not cancel";
    ASSERT_TRUE(WaitUntilActive(*cancelled, 5s));
    CloseThroughTheWindowManager(*cancelled);
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s));
    EXPECT_TRUE(program_->Running()) << "a box's close ended the program";
    EXPECT_TRUE(WaitUntilReleased(com2_.Path()));
    EXPECT_LT(com2_.ArrivalsSoFar().size(), 57u);
}

// An open port menu holds the keyboard and the pointer: Alt+F4 never reaches
// the window, and a click outside the menu (on the title bar's close, say)
// only closes the menu. Nothing is chosen, and the program goes on.
TEST_F(UnderAWindowManager, AnOpenPortMenuKeepsAltF4AndClicksFromTheWindow) {
    testing::Run("xdotool mousemove --window " + window_ + " " + std::to_string(LinuxProgram::kClientX + kButtonX) +
                 " " + std::to_string(LinuxProgram::kClientY + kButtonY[0]) + " click 3");
    ASSERT_TRUE(WaitForKeyboardGrab(5s)) << "a right-click opened no menu";
    TypeKeys("alt+F4");
    EXPECT_TRUE(KeyboardGrabbed()) << "Alt+F4 closed the menu";
    testing::Run("xdotool mousemove 5 5 click 1");
    EXPECT_TRUE(WaitForNoKeyboardGrab(5s)) << "a click outside left the menu open";
    EXPECT_TRUE(program_->Running()) << "the program ended with the menu";
    EXPECT_TRUE(WindowsTitled("tavrel").empty()) << "something was chosen";
    EXPECT_TRUE(com1_.ArrivalsSoFar().empty());
}

}  // namespace
}  // namespace tavrel::testing
