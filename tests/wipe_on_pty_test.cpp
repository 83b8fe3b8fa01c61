// The whole erase sequence in real time, on the real termios line and the
// real pauses, with a pseudo-terminal as the calculator.
#include <gtest/gtest.h>

#include "erase_link/exception.h"
#include "erase_link/stop_signal.h"
#include "erase_link/wipe_user_bank.h"
#include "support/expected_wire.h"
#include "support/failure.h"
#include "support/pseudo_terminal.h"
#include "support/real_wipe_seams.h"
#include "support/test_ports.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::ExpectedWire;
using testing::OpenDescriptorCount;
using testing::PointPortAt;
using testing::PseudoTerminal;

// Wraps the real line to note when each send started and returned.
class TimedLine : public SerialLine {
public:
    // The list is held by reference, so the times stay readable after the run has closed and
    // destroyed the line.
    TimedLine(std::unique_ptr<SerialLine> real, std::vector<std::pair<Clock::time_point, Clock::time_point>>& sends)
        : real_(std::move(real)), sends_(sends) {}
    bool Send(const ByteString& bytes) override {
        const auto start = Clock::now();
        const bool done = real_->Send(bytes);
        // Reached only when the real send returns: a send that throws leaves no entry, while one
        // cut short with false still does.
        sends_.emplace_back(start, Clock::now());
        return done;
    }
    void Close() override { real_->Close(); }

private:
    std::unique_ptr<SerialLine> real_;
    std::vector<std::pair<Clock::time_point, Clock::time_point>>& sends_;
};

class WipeOnPtyTest : public ::testing::Test {
protected:
    // Each test starts with no port usable and points just the one it needs at its own
    // pseudo-terminal, so a run can't reach a real serial device.
    void SetUp() override { testing::PointAllPortsAtMissingDevices(); }

    // Real seams with two changes: the notice only records when it came and what was open, and
    // each opened line is wrapped in a TimedLine. The lambdas hold this, so the seams must not
    // outlive the fixture.
    WipeSeams TimedSeams() {
        WipeSeams seams = testing::RealWipeSeams(stop_, [this] {
            noticeAt_ = Clock::now();
            ++notices_;
            descriptorsDuringNotice_ = OpenDescriptorCount();
        });
        // Copied out before openLine is replaced, so that the wrapper calls the real opener and
        // not itself.
        auto real = seams.openLine;
        seams.openLine = [this, real](const std::string& port) -> std::unique_ptr<SerialLine> {
            return std::make_unique<TimedLine>(real(port), sends_);
        };
        return seams;
    }

    // Googletest builds a new fixture for each test, which matters here because a requested stop
    // holds for good.
    StopSignal stop_;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> sends_;
    int notices_ = 0;
    Clock::time_point noticeAt_;
    int descriptorsDuringNotice_ = 0;
};

// Nothing is faked in the timing, so this takes at least the whole schedule: 26 x 100 + 500 + 4000
// = 7100 ms.
TEST_F(WipeOnPtyTest, PutsExactlyTheSequenceOnTheLineAndNeverShortensAPause) {
    PseudoTerminal far;
    PointPortAt(2, far.Path());
    // Counted once the pseudo-terminal is open, so its own descriptors are in the baseline and
    // only the port can change the count.
    const int descriptorsBefore = OpenDescriptorCount();

    EXPECT_EQ(WipeUserBank("com2", TimedSeams()), WipeOutcome::Finished);

    const ByteString wire = ExpectedWire();
    ASSERT_EQ(wire.size(), 57u);
    const auto arrivals = far.WaitForBytes(wire.size(), 2s);
    ByteString received;
    for (const auto& a : arrivals) received.push_back(a.byte);
    EXPECT_EQ(received, wire);

    ASSERT_EQ(sends_.size(), 28u) << "26 one-byte writes, then one per packet";
    // 28 sends leave 27 gaps: 0 to 25 follow a status byte and 26 follows packet A. The wait after
    // packet B has no later send, so it is measured against the notice below.
    for (std::size_t i = 0; i + 1 < sends_.size(); ++i) {
        const auto wanted = i < 26 ? wipe::kPauseAfterStatusByte : wipe::kPauseAfterPacketA;
        // Measured from the return of one send to the start of the next, so time spent inside a
        // send can't pass for part of the pause.
        EXPECT_GE(sends_[i + 1].first - sends_[i].second, wanted) << "gap after send " << i;
    }
    EXPECT_GE(noticeAt_ - sends_.back().second, wipe::kPauseAfterPacketB);
    EXPECT_EQ(notices_, 1);
    EXPECT_GT(descriptorsDuringNotice_, descriptorsBefore) << "the port must still be open during the notice";
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << "the port must be closed after the notice";
}

TEST_F(WipeOnPtyTest, ALineThatFailsMidRunEndsItWithAWriteErrorNoNoticeAndThePortFree) {
    const struct {
        const char* what;
        void (*fail)(PseudoTerminal&);
        int descriptorsAfter;  // beside the port, which must be closed
    } cases[] = {
        {"cable cut", [](PseudoTerminal& far) { far.CloseMaster(); }, -1},     // the cut master is gone
        {"line stalled", [](PseudoTerminal& far) { far.StopOutput(); }, +1},  // the test's stopping descriptor
    };
    for (const auto& c : cases) {
        // Both cases share one fixture, so the records of the first must go before the second.
        sends_.clear();
        notices_ = 0;
        PseudoTerminal far;
        PointPortAt(1, far.Path());
        const int descriptorsBefore = OpenDescriptorCount();
        WipeSeams seams = TimedSeams();
        int pauses = 0;
        seams.pause = [&](std::chrono::milliseconds) {
            // The third pause follows the third send, so the fourth send is the first to meet the
            // broken line. It throws, which leaves three entries in sends_.
            if (++pauses == 3) c.fail(far);
            return true;
        };
        EXPECT_EQ(testing::FailureFrom([&] { WipeUserBank("com1", seams); }).message, "Error: Can not write to com1")
            << c.what;
        EXPECT_EQ(sends_.size(), 3u) << "nothing is sent after the failed send: " << c.what;
        EXPECT_EQ(notices_, 0) << c.what;
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore + c.descriptorsAfter) << "port left open: " << c.what;
    }
}

TEST_F(WipeOnPtyTest, ARunOpensTheDeviceItWasHandedWithoutLookingThePortUpAgain) {
    // com1 points at a missing path; the run was handed the device looked
    // up for it beforehand, and that is what it must open.
    PseudoTerminal far;
    WipeSeams seams =
        testing::RealWipeSeams(stop_, [] {}, {}, PortChoice{far.Path(), true});
    // Pauses return at once, since only the device opened and the bytes reaching it matter here.
    seams.pause = [](std::chrono::milliseconds) { return true; };
    EXPECT_EQ(WipeUserBank("com1", seams), WipeOutcome::Finished);
    EXPECT_EQ(far.WaitForBytes(57, 2s).size(), 57u);
}

TEST_F(WipeOnPtyTest, MissingDeviceFailsBeforeAnyPause) {
    WipeSeams seams = TimedSeams();
    int pauses = 0;
    // Always true, as the count is raised before the comparison: a pause would be counted and the
    // run would go on.
    seams.pause = [&](std::chrono::milliseconds) { return ++pauses > 0; };
    EXPECT_THROW(WipeUserBank("com3", seams), Exception);
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(sends_.empty());
    EXPECT_EQ(notices_, 0);
}

TEST_F(WipeOnPtyTest, StopFromAnotherThreadEndsTheRunWithNothingMoreSentAndThePortFree) {
    PseudoTerminal far;
    PointPortAt(3, far.Path());
    const int descriptorsBefore = OpenDescriptorCount();
    // The stop comes from the far end's view of the line, after three bytes have arrived, and so
    // lands early among the 26 status bytes. The thread uses far and stop_ but never sends_, which
    // therefore needs no lock.
    std::thread stopper([&] {
        far.WaitForBytes(3, 5s);
        stop_.Request();
    });
    EXPECT_EQ(WipeUserBank("com3", TimedSeams()), WipeOutcome::Stopped);
    const auto stoppedAt = Clock::now();
    stopper.join();
    const std::size_t sent = sends_.size();
    EXPECT_GE(sent, 3u);
    // A loose upper bound, so a slow machine may let a few more bytes out, but the stop must come
    // before the status bytes are through.
    EXPECT_LT(sent, 26u);
    std::this_thread::sleep_for(300ms);  // three status pauses: long enough for any stray send to arrive
    EXPECT_EQ(far.ArrivalsSoFar().size(), sent) << "a byte left after the stop";
    EXPECT_EQ(notices_, 0);
    EXPECT_FALSE(far.IsExclusive());
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    EXPECT_LT(sends_.back().second, stoppedAt);
}

TEST(StopSignal, PausesNeverEndEarlyUnlessAStopIsRequested) {
    StopSignal stop;
    // Zero is included: an empty pause must still report that no stop came.
    for (const auto wanted : {0ms, 1ms, 3ms, 37ms, 100ms}) {
        const auto start = Clock::now();
        EXPECT_TRUE(stop.PauseAtLeast(wanted));
        EXPECT_GE(Clock::now() - start, wanted);
    }
    std::thread requester([&] {
        // Gives the main thread time to be inside its pause. Should the request come first, the
        // pause still returns false, because a stop holds.
        std::this_thread::sleep_for(50ms);
        stop.Request();
    });
    EXPECT_FALSE(stop.PauseAtLeast(std::chrono::hours(1))) << "a stop must wake a pause";
    requester.join();
    EXPECT_TRUE(stop.Requested());
    EXPECT_FALSE(stop.PauseAtLeast(100ms)) << "a stop once requested holds";
}

}  // namespace
}  // namespace tavrel
