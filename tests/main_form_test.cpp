// The form's handlers and the run beside the window, on the real serial line
// and real pauses, with an application that records its boxes instead of
// showing them and whose event loop only waits to be woken.
#include "window/main_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "support/pseudo_terminal.h"
#include "support/recording_application.h"
#include "support/test_ports.h"
#include "window/run_beside_window.h"
#include "words/run_progress.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;
using testing::Box;
using testing::PseudoTerminal;
using testing::RecordingApplication;

// The fixture for the form's tests: each test gets its own recording application and form, with
// the ports pointed at missing devices until the test points one at a pseudo terminal. A test
// clicks through HandleEvent, sets hooks that act while the run goes on, and calls
// FollowTheRunToItsEnd before it judges the boxes.
class TForm1Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The form is already built when this runs, so the tests rely on a port being looked up at
        // the click or when the tooltip is asked for, not in the form's constructor.
        testing::PointAllPortsAtMissingDevices();
        // The captions of the error and cancel boxes are checked against this title.
        application_.Title = "tavrel";
    }

    // Whether the far end has the port free again, for another program.
    static bool Released(const PseudoTerminal& far) { return !far.IsExclusive(); }

    // Must stand before form_, which is given a reference to it: members are built in this order
    // and destroyed in reverse, so the application outlives the form.
    RecordingApplication application_;
    TForm1 form_{application_};
};

TEST_F(TForm1Test, ClickOnAPortThatCannotBeOpenedShowsTheOpenErrorEachTime) {
    // Three port buttons and the memo. An ASSERT, since the tests index Controls directly; the
    // button at index i opens port i + 1, so index 2 is com3.
    ASSERT_EQ(form_.Controls.size(), 4u);
    // The same button twice shows that a failed run leaves the form ready for another click, and
    // com1 after it that the message follows the button.
    for (const int button : {2, 2, 0}) {
        application_.HandleEvent(form_.Controls[button].onClick);
        // The click just starts the run, so its error box is recorded here; each run is ended
        // before the next click.
        application_.FollowTheRunToItsEnd();
    }
    // The owner's line exactly, then after a blank line why: the variable
    // points at a path that is not there.
    const auto openError = [](const std::string& port) {
        // The two text matchers split the message: the fixed first line with its blank line, then
        // the reason somewhere after it. For "com3", substr(3) is "3", which gives the variable's
        // name TAVREL_COM3.
        return ::testing::AllOf(
            ::testing::Field(&Box::text, ::testing::StartsWith("Error: Can not open " + port + ".\n\n")),
            ::testing::Field(&Box::text, ::testing::HasSubstr("TAVREL_" + std::string("COM") + port.substr(3) +
                                                              " names " + testing::kMissingDevice)),
            ::testing::Field(&Box::caption, "tavrel"),
            ::testing::Field(&Box::style, BoxStyle{BoxButtons::Ok, BoxSign::Stop}));
    };
    EXPECT_THAT(application_.boxes, ::testing::ElementsAre(openError("com3"), openError("com3"), openError("com1")));
    EXPECT_FALSE(application_.RunInProgress());
}

// The click only starts the run: the bytes go out while nothing steps the
// window, and the port stays held for the notice, which the window shows as
// it next steps the run.
TEST_F(TForm1Test, TheClickReturnsAsTheRunStartsAndTheWindowFollowsItThroughItsWakeUps) {
    PseudoTerminal far;
    testing::PointPortAt(2, far.Path());
    application_.HandleEvent(form_.Controls[1].onClick);
    EXPECT_TRUE(application_.RunInProgress());
    EXPECT_EQ(application_.State(), WindowState::Running);
    EXPECT_EQ(application_.progressCaptions, std::vector<std::string>{"Erasing Port 0"});

    // 57 bytes are the whole sequence. They arrive although this thread steps nothing, so the
    // sending cannot depend on the window's loop. The schedule further down has the last packet
    // begin 3.1 seconds in, so 15 seconds is patience for a slow machine.
    far.WaitForBytes(57, 15s);
    EXPECT_TRUE(application_.boxes.empty()) << "a box shown without a step of the window";
    // This is the one check that expects the port to be held, so it alone needs a terminal that
    // can tell; the other tests expect it to be free.
    if (PseudoTerminal::CanTellExclusive()) {
        EXPECT_FALSE(Released(far)) << "the port let go before the notice";
    }
    application_.FollowTheRunToItsEnd();
    ASSERT_EQ(application_.boxes.size(), 1u);
    EXPECT_EQ(application_.boxes[0].caption, "Finish");
    EXPECT_TRUE(Released(far));
    EXPECT_FALSE(application_.ticking) << "the refresh outlived the run";
    EXPECT_EQ(application_.State(), WindowState::Idle);
}

TEST_F(TForm1Test, EachButtonsTooltipNamesTheDeviceItsPortReachesNow) {
    PseudoTerminal far;
    // SetUp left com2 at a missing device, so the path cannot show yet. The same form answers
    // differently after PointPortAt, which shows that the tooltip is worked out at each call and
    // not stored.
    EXPECT_THAT(form_.Controls[1].tooltip(), ::testing::Not(::testing::HasSubstr(far.Path())));
    testing::PointPortAt(2, far.Path());
    EXPECT_THAT(form_.Controls[1].tooltip(), ::testing::StartsWith(far.Path()));
    EXPECT_THAT(form_.Controls[0].tooltip(), ::testing::Not(::testing::HasSubstr(far.Path())));
    // Tests the callable itself, not its text: a control without a tooltip holds an empty one,
    // which must not be called.
    EXPECT_FALSE(form_.Controls[3].tooltip) << "the memo has no tooltip";
}

TEST_F(TForm1Test, CancelStopsTheRunReleasesThePortAndTellsTheOwner) {
    PseudoTerminal far;
    testing::PointPortAt(2, far.Path());
    // Cancelling on the second arrival, not after a set time, makes sure that the run is already
    // sending, however slow the machine is.
    application_.cancelWhen = [&] { return far.Arrivals().size() >= 2; };
    application_.HandleEvent(form_.Controls[1].onClick);
    application_.FollowTheRunToItsEnd();

    // Counted once every byte written has reached the far end's reader, so
    // a late read cannot fail the test; with the port let go, nothing more
    // may come after that.
    const std::size_t sent = far.ArrivalsSoFar().size();
    // At least the two bytes that set off the cancel, and fewer than 26 of the 57: the bytes
    // already on their way when it came may still be counted, but the run has to stop well short
    // of its end.
    EXPECT_GE(sent, 2u);
    EXPECT_LT(sent, 26u);
    EXPECT_THAT(application_.boxes,
                ::testing::ElementsAre(
                    Box{WipeCancelledText("com2"), "tavrel", {BoxButtons::Ok, BoxSign::Warning}}));
    EXPECT_EQ(application_.progressCaptions, std::vector<std::string>{"Erasing Port 0"});
    ASSERT_FALSE(application_.views.empty());
    EXPECT_TRUE(application_.views.front().cancellable);
    EXPECT_TRUE(Released(far));
    // Longer than the 100 ms pause after a status byte in the schedule below, so a run that was
    // still sending status bytes would show itself here.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(far.ArrivalsSoFar().size(), sent) << "bytes left after the cancel";
    EXPECT_FALSE(application_.RunInProgress());
}

TEST_F(TForm1Test, CloseDuringARunIsAskedAboutOnceAndConfirmedStopsTheRunWithoutFurtherBoxes) {
    PseudoTerminal far;
    testing::PointPortAt(1, far.Path());
    application_.answer = BoxAnswer::Yes;
    bool asked = false;
    application_.duringEvents = [&] {
        // The hook is called again and again as events are processed, also from loops inside a
        // box. The flag is set before RequestClose, so that such a nested call does not ask for a
        // second close.
        if (!asked && far.Arrivals().size() >= 2) {
            asked = true;
            application_.RequestClose();
        }
    };
    // A second close while the question is up asks nothing more.
    application_.duringBox = [&](std::size_t) {
        EXPECT_EQ(application_.State(), WindowState::CloseQuestion);
        application_.RequestClose();
    };
    application_.HandleEvent(form_.Controls[0].onClick);
    application_.FollowTheRunToItsEnd();

    ASSERT_EQ(application_.boxes.size(), 1u) << "only the question, once, and no cancel notice";
    EXPECT_EQ(application_.boxes[0].style, (BoxStyle{BoxButtons::YesNo, BoxSign::Question}));
    EXPECT_TRUE(application_.Ending());
    EXPECT_TRUE(application_.mainWindowClosed);
    EXPECT_LT(far.Arrivals().size(), 26u);
    EXPECT_TRUE(Released(far));
    EXPECT_FALSE(application_.ticking) << "the run's upkeep outlived the run";
}

// The question is put up after two bytes, while Yes would still stop the run, and is outdated once
// the last packet begins. It must then let go and be asked again in other words, although the
// answer is set to Yes from the start: the Yes must not be taken for the question that no longer
// holds.
TEST_F(TForm1Test, AQuestionLeftOpenAcrossTheLastPacketIsAskedAgainAsCompleteAndItsYesClosesAtOnce) {
    PseudoTerminal far;
    testing::PointPortAt(1, far.Path());
    application_.answer = BoxAnswer::Yes;
    bool asked = false;
    application_.duringEvents = [&] {
        if (!asked && far.Arrivals().size() >= 2) {
            asked = true;
            application_.RequestClose();
        }
    };
    // The owner leaves the first question up until all 57 bytes are out; the
    // box's own loop goes on meanwhile, as a toolkit's does.
    application_.duringBox = [&](std::size_t index) {
        // Just the first question is held open; the second returns from here at once and takes the
        // Yes.
        if (index != 0) return;
        // This blocks the window's thread while the bytes go out. The window learns of the last
        // packet in ProcessEvents, so the loop after this is needed even though all 57 bytes have
        // arrived.
        far.WaitForBytes(57, 15s);
        while (!application_.BoxesShouldLetGo()) application_.ProcessEvents(10ms);
        EXPECT_EQ(Rule(application_.State(), WindowEvent::LastPacketBegan), WindowOutcome::AskAsComplete);
    };
    application_.HandleEvent(form_.Controls[0].onClick);
    application_.FollowTheRunToItsEnd();

    ASSERT_EQ(application_.boxes.size(), 2u) << "the question again, and no notice";
    EXPECT_THAT(application_.boxes[0].text, ::testing::HasSubstr("will not get the whole sequence"));
    EXPECT_THAT(application_.boxes[1].text, ::testing::HasSubstr("The erase sequence is complete"));
    EXPECT_EQ(application_.boxes[1].style, (BoxStyle{BoxButtons::YesNoDefaultNo, BoxSign::Question}))
        << "the safe answer first";
    EXPECT_TRUE(application_.mainWindowClosed);
    // The Yes came too late to stop anything, so the sequence is whole even though the window
    // closes.
    EXPECT_EQ(far.ArrivalsSoFar().size(), 57u);
    EXPECT_TRUE(Released(far));
}

TEST_F(TForm1Test, AfterTheLastPacketACloseAsksNothingAndEndsOnceThePortIsReleased) {
    PseudoTerminal far;
    testing::PointPortAt(1, far.Path());
    bool closed = false;
    application_.duringEvents = [&] {
        // Waiting for all 57 bytes puts the close after the last packet, in the wait for the
        // reboot, where there is nothing left to stop and so nothing to ask.
        if (!closed && far.Arrivals().size() >= 57) {
            closed = true;
            application_.RequestClose();
        }
    };
    application_.HandleEvent(form_.Controls[0].onClick);
    application_.FollowTheRunToItsEnd();

    EXPECT_TRUE(application_.boxes.empty()) << "neither a question nor the notice";
    EXPECT_TRUE(application_.mainWindowClosed);
    EXPECT_EQ(far.ArrivalsSoFar().size(), 57u);
    EXPECT_TRUE(Released(far));
}

TEST_F(TForm1Test, ACloseOrASignalDuringTheNoticeClosesItAndEnds) {
    // 0 stands for a plain close and any other value for that signal. Each pass makes its own
    // application and form, since the pass before has ended its application.
    for (const int signal : {0, 1}) {
        RecordingApplication application;
        TForm1 form{application};
        PseudoTerminal far;
        testing::PointPortAt(1, far.Path());
        application.duringBox = [&](std::size_t) {
            EXPECT_EQ(application.State(), WindowState::Notice);
            if (signal != 0) {
                application.EndForSignal(signal);
            } else {
                application.RequestClose();
            }
            // Checked inside the box: the request alone must make the notice let go, without an
            // answer from the owner.
            EXPECT_TRUE(application.BoxesShouldLetGo());
        };
        application.HandleEvent(form.Controls[0].onClick);
        application.FollowTheRunToItsEnd();

        ASSERT_EQ(application.boxes.size(), 1u) << "the notice, and no question over it";
        EXPECT_EQ(application.boxes[0].caption, "Finish");
        EXPECT_TRUE(application.mainWindowClosed);
        // A plain close exits with 0, a signal with 128 plus its number, as shells report it:
        // signal 1 gives 129.
        EXPECT_EQ(application.ExitStatus(), signal == 0 ? 0 : 128 + signal);
        EXPECT_TRUE(Released(far));
    }
}

// The system's session asks to end during a run: refused before the last
// packet, agreed after it; when it ends all the same, the run ends as for
// SIGTERM and the port is released before SessionEnding returns, since the
// system ends the program then.
TEST_F(TForm1Test, TheSessionEndIsRefusedBeforeTheLastPacketAndEndingItReleasesThePortFirst) {
    const struct {
        const char* when;
        std::size_t bytesFirst;
        bool mayEnd;
    } cases[] = {
        {"before the last packet", 2, false},
        {"after the last packet", 57, true},
    };
    for (const auto& c : cases) {
        PseudoTerminal far;
        testing::PointPortAt(1, far.Path());
        RecordingApplication application;
        TForm1 form(application);
        // mayEnd starts as the opposite of what is expected, so the check below cannot pass unless
        // SessionMayEnd really gave the answer.
        bool ended = false, mayEnd = !c.mayEnd, releasedOnReturn = false;
        std::size_t sentOnReturn = 0;
        application.duringEvents = [&] {
            if (ended || far.Arrivals().size() < c.bytesFirst) return;
            ended = true;
            mayEnd = application.SessionMayEnd();
            // Called whatever the answer was, since a session may end in spite of a refusal.
            application.SessionEnding();
            // Taken right here and not after the run: by then the port would be free in any case,
            // and the check would prove nothing about the order.
            releasedOnReturn = Released(far);
            sentOnReturn = far.ArrivalsSoFar().size();
        };
        application.HandleEvent(form.Controls[0].onClick);
        application.FollowTheRunToItsEnd();

        ASSERT_TRUE(ended) << c.when;
        EXPECT_EQ(mayEnd, c.mayEnd) << c.when;
        EXPECT_TRUE(releasedOnReturn) << c.when << ": the port was still held when the system would end the program";
        EXPECT_EQ(application.ExitStatus(), 128 + SIGTERM) << c.when;
        EXPECT_TRUE(application.boxes.empty()) << c.when << ": neither the notice nor the cancel box";
        if (c.mayEnd) {
            EXPECT_EQ(sentOnReturn, 57u) << c.when;
        } else {
            EXPECT_LT(sentOnReturn, 26u) << c.when << ": not stopped as Cancel stops";
        }
        // The count from the moment SessionEnding returned must still hold at the end, so no byte
        // left the port after it.
        EXPECT_EQ(far.ArrivalsSoFar().size(), sentOnReturn) << c.when << ": bytes after the end";
    }
}

TEST_F(TForm1Test, DuringARunTheProgressBoxTakesTheFocusBackAfterABoxAndKeepsCountingInNestedLoops) {
    PseudoTerminal far;
    testing::PointPortAt(1, far.Path());
    application_.answer = BoxAnswer::No;
    bool asked = false;
    auto focusAfterTheQuestion = RecordingApplication::Focus::None;
    application_.duringEvents = [&] {
        if (!asked && far.Arrivals().size() >= 2) {
            asked = true;
            // Cleared just before the question, so that ProgressBox can be found afterwards only
            // if the form gave the focus back. The line after RequestClose relies on it returning
            // once the question is answered.
            application_.focus = RecordingApplication::Focus::None;
            application_.RequestClose();
            focusAfterTheQuestion = application_.focus;
        }
    };
    std::size_t viewsBefore = 0, viewsAfter = 0;
    application_.duringBox = [&](std::size_t index) {
        // The second box is the notice, which must not overwrite the counts taken during the
        // question.
        if (index != 0) return;
        viewsBefore = application_.views.size();
        // A nested loop's timer, as the platforms run it while a box is up.
        for (int i = 0; i < 3; ++i) application_.StepTheRun();
        viewsAfter = application_.views.size();
    };
    application_.HandleEvent(form_.Controls[0].onClick);
    application_.FollowTheRunToItsEnd();
    // Each of the three steps must show at least one new view: with 4 views before, at least 7
    // after.
    EXPECT_GE(viewsAfter, viewsBefore + 3) << "no progress shown while the question was up";
    EXPECT_EQ(focusAfterTheQuestion, RecordingApplication::Focus::ProgressBox);
    EXPECT_EQ(application_.focus, RecordingApplication::Focus::MainWindow) << "after the run, the window itself";
    ASSERT_EQ(application_.boxes.size(), 2u);
    EXPECT_EQ(application_.boxes.back().caption, "Finish") << "No goes on to the notice";
    EXPECT_FALSE(application_.mainWindowClosed);
}

// The fraction is the time at which the pause began plus the time spent in it, over 7100 ms, the
// end of the last wait (3100 + 4000). The seconds left are rounded up: 50 ms into the pause at
// 1000 ms leaves 6050 ms, shown as 7 seconds, and 500 ms left is shown as 1 second.
TEST(WipeProgressView, FollowsTheScheduleAndOffersCancelOnlyWhileThereIsSomethingToStop) {
    const WipeProgress statusByte{1000ms, 100ms, true};
    const WipeProgress packetA{2600ms, 500ms, true};
    const WipeProgress lastWait{3100ms, 4000ms, false};
    const struct {
        const char* what;
        RunPhase phase;
        // Null leaves the snapshot's own progress as it was made, which must count as 0.
        const WipeProgress* progress;
        std::chrono::milliseconds since;
        // Stopping goes before the phase: it replaces the status text and takes Cancel away, while
        // the bar stays where it was.
        bool stopped;
        double fraction;
        const char* status;
        bool cancellable;
    } cases[] = {
        {"opening", RunPhase::Opening, nullptr, 0ms, false, 0.0, "Opening the port...", true},
        {"into a status pause", RunPhase::Sending, &statusByte, 50ms, false, 1050.0 / 7100,
         "Sending the erase sequence... 7 seconds left", true},
        {"a late wake-up counts no further than the pause", RunPhase::Sending, &statusByte, 900ms, false,
         1100.0 / 7100, "Sending the erase sequence... 6 seconds left", true},
        {"packet B going out: nothing left to stop", RunPhase::LastPacket, &packetA, 500ms, false, 3100.0 / 7100,
         "Sending the erase sequence... 4 seconds left", false},
        {"waiting for the reboot", RunPhase::WaitingForReboot, &lastWait, 3500ms, false, 6600.0 / 7100,
         "Waiting for the calculator to reboot... 1 second left", false},
        {"stopping", RunPhase::Sending, &statusByte, 0ms, true, 1000.0 / 7100, "Stopping...", false},
        {"stopped while opening", RunPhase::Opening, nullptr, 0ms, true, 0.0, "Stopping...", false},
    };
    // A made-up time, so that the results do not hang on the real clock; the hour keeps now -
    // since after the clock's epoch.
    const auto now = std::chrono::steady_clock::time_point{} + 1h;
    for (const auto& c : cases) {
        RunSnapshot state;
        state.phase = c.phase;
        if (c.progress != nullptr) state.progress = *c.progress;
        state.progressAt = now - c.since;
        state.stopped = c.stopped;
        const ProgressView view = WipeProgressView("com1", PortChoice{"/dev/ttyUSB0", false}, {}, state, now);
        EXPECT_NEAR(view.fraction, c.fraction, 1e-9) << c.what;
        EXPECT_EQ(view.status, c.status) << c.what;
        EXPECT_EQ(view.cancellable, c.cancellable) << c.what;
    }
    // The heading's two lines stay two, whatever the device's name holds.
    EXPECT_EQ(WipeProgressView("com1", PortChoice{"/tmp/odd\nname\t\xff", true}, {}, RunSnapshot{}, now).heading,
              "Erasing Port 0 of HP49 on com1\nDevice: /tmp/odd\\nname\\t\\xff (set by TAVREL_COM1)");
}

// Under the port, the device the run opens with what it is, whether the port
// came from a button (com1) or from the port menu (the device itself): the
// same facts as each platform finds them, read on any platform.
TEST(WipeProgressView, NamesTheDeviceWithItsDescriptionHoweverThePortWasChosen) {
    const SerialPortInfo ftdi{"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                              PortKind::UsbAdapter, "FTDI FT232R USB UART", "ftdi_sio"};
    // With no description of its own, a port is named by its kind: this one as "on-board serial
    // port", wineCom5 as plain "serial port".
    const SerialPortInfo onBoard{"/dev/ttyS0", "", PortKind::OnBoard, "", "serial8250"};
    const SerialPortInfo com1{"COM1", "", PortKind::Other, "Communications Port (COM1)", ""};
    const SerialPortInfo com5{"COM5", "", PortKind::Other, "USB Serial Device (COM5)", ""};
    const SerialPortInfo wineCom5{"COM5", "", PortKind::Other, "", ""};
    // The device is looked up by its path among the ports present, and its description follows a
    // colon. A device that is not listed, such as /dev/pts/7, stands without one, and an empty
    // device leaves out the whole second line.
    const struct {
        const char* what;
        const char* port;
        PortChoice choice;
        std::vector<SerialPortInfo> present;
        const char* heading;
    } cases[] = {
        {"a button on Linux", "com1", {"/dev/ttyUSB0", false}, {onBoard, ftdi},
         "Erasing Port 0 of HP49 on com1\nDevice: /dev/ttyUSB0: FTDI FT232R USB UART"},
        {"a button on Linux, the port set by its variable", "com2", {"/dev/pts/7", true}, {onBoard},
         "Erasing Port 0 of HP49 on com2\nDevice: /dev/pts/7 (set by TAVREL_COM2)"},
        {"the port menu on Linux", "/dev/ttyS0", {"/dev/ttyS0", false}, {onBoard, ftdi},
         "Erasing Port 0 of HP49 on /dev/ttyS0\nDevice: /dev/ttyS0: on-board serial port"},
        {"a button on Windows", "com1", {"COM1", false}, {com1, com5},
         "Erasing Port 0 of HP49 on com1\nDevice: COM1: Communications Port (COM1)"},
        {"the port menu on Windows", "COM5", {"COM5", false}, {com1, com5},
         "Erasing Port 0 of HP49 on COM5\nDevice: COM5: USB Serial Device (COM5)"},
        {"the port menu under Wine, which names no port", "COM5", {"COM5", false}, {wineCom5},
         "Erasing Port 0 of HP49 on COM5\nDevice: COM5: serial port"},
        {"nothing behind the port", "com3", {"", false}, {com1},
         "Erasing Port 0 of HP49 on com3"},
    };
    const auto now = std::chrono::steady_clock::time_point{} + 1h;
    for (const auto& c : cases) {
        EXPECT_EQ(WipeProgressView(c.port, c.choice, c.present, RunSnapshot{}, now).heading, c.heading) << c.what;
    }
}

}  // namespace
}  // namespace tavrel
