// The erase sequence on a fake clock, with a line that records what it is
// asked to do. Every step lands in one journal, so order is checked too.
#include "erase_link/wipe_user_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "erase_link/exception.h"
#include "support/expected_wire.h"
#include "support/failure.h"

namespace tavrel {
namespace {

using ::testing::ElementsAreArray;

class Journal {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

std::string Hex(const ByteString& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const auto b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

// failOnSend: the send that fails; cutOnSend: the send that a stop cuts
// short, as the real line's does when the line is not taking data (1 is the
// first).
class RecordingLine : public SerialLine {
public:
    RecordingLine(Journal& journal, int failOnSend, int cutOnSend)
        : journal_(journal), failOnSend_(failOnSend), cutOnSend_(cutOnSend) {}
    ~RecordingLine() override { Close(); }
    bool Send(const ByteString& bytes) override {
        if (++sends_ == failOnSend_) {
            journal_.Add("send failed");
            throw Exception("Error: Can not write to com2");
        }
        if (sends_ == cutOnSend_) {
            journal_.Add("send cut short");
            return false;
        }
        journal_.Add("send " + Hex(bytes));
        return true;
    }
    void Close() override {
        if (!closed_) journal_.Add("close");
        closed_ = true;
    }

private:
    Journal& journal_;
    int failOnSend_, cutOnSend_;
    int sends_ = 0;
    bool closed_ = false;
};

class WipeUserBankTest : public ::testing::Test {
protected:
    // stopOnPause: the pause that finds a stop requested (1 is the first).
    WipeSeams Seams(int failOnSend = 0, int stopOnPause = 0, int cutOnSend = 0) {
        return WipeSeams{
            [this, failOnSend, cutOnSend](const std::string& port) -> std::unique_ptr<SerialLine> {
                journal_.Add("open " + port);
                if (failOnOpen_) throw Exception("Error: Can not open " + port);
                return std::make_unique<RecordingLine>(journal_, failOnSend, cutOnSend);
            },
            [this, stopOnPause, pauses = 0](std::chrono::milliseconds d) mutable {
                journal_.Add("pause " + std::to_string(d.count()));
                return ++pauses != stopOnPause;
            },
            [this] { journal_.Add("notice"); },
            [this](const WipeProgress& p) { progress_.push_back(p); }};
    }

    static std::vector<std::string> ExpectedRun(const std::string& port) {
        std::vector<std::string> expected{"open " + port};
        for (const std::uint8_t byte : testing::kStatusBytes) {
            expected.push_back("send " + Hex(ByteString{byte}));
            expected.push_back("pause 100");
        }
        expected.insert(expected.end(),
                        {"send " + Hex(testing::kPacketA), "pause 500", "send " + Hex(testing::kPacketB), "pause 4000",
                         "notice", "close"});
        return expected;
    }

    Journal journal_;
    std::vector<WipeProgress> progress_;
    bool failOnOpen_ = false;
};

TEST_F(WipeUserBankTest, SendsStatusBytesOneByOneThenPacketsThenNoticeWithPortStillOpen) {
    EXPECT_EQ(WipeUserBank("com2", Seams()), WipeOutcome::Finished);
    const auto expected = ExpectedRun("com2");
    ASSERT_EQ(expected.size(), 1u + 2 * 26 + 6);
    EXPECT_THAT(journal_.Entries(), ElementsAreArray(expected));
}

TEST_F(WipeUserBankTest, TellsProgressAtEachPauseAndStopsOfferingAStopOnceTheLastPacketIsOut) {
    WipeUserBank("com2", Seams());
    ASSERT_EQ(progress_.size(), 28u);
    std::chrono::milliseconds done{0};
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        EXPECT_EQ(progress_[i].pausesDone, done) << "pause " << i;
        EXPECT_EQ(progress_[i].stoppable, i < 27) << "pause " << i;
        done += progress_[i].pauseNow;
    }
    EXPECT_EQ(progress_[26].pauseNow.count(), 500);
    EXPECT_EQ(progress_[27].pauseNow.count(), 4000);
    EXPECT_EQ(done, wipe::kScheduleLength);
    EXPECT_EQ(wipe::kScheduleLength.count(), 7100);
}

TEST_F(WipeUserBankTest, StopSendsNothingMoreClosesThePortAndShowsNoNotice) {
    const int stops[] = {1, 13, 26, 27, 28};  // first status byte, middle, last one, between the packets, last wait
    for (const int stopOnPause : stops) {
        journal_ = Journal{};
        // Once packet B is out the sequence is whole: a stop then only skips the wait and the notice.
        const WipeOutcome outcome = stopOnPause == 28 ? WipeOutcome::NoticeSkipped : WipeOutcome::Stopped;
        EXPECT_EQ(WipeUserBank("com2", Seams(0, stopOnPause)), outcome) << "pause " << stopOnPause;
        auto expected = ExpectedRun("com2");
        // Everything up to the pause that was cut short, then the close.
        expected.resize(static_cast<std::size_t>(1 + 2 * stopOnPause));
        expected.push_back("close");
        EXPECT_THAT(journal_.Entries(), ElementsAreArray(expected)) << "pause " << stopOnPause;
    }
}

// A send that a stop cut short is not done: no progress is told for it, no
// pause follows, nothing more is sent, and the sequence is not whole, even
// when the send cut was packet B's.
TEST_F(WipeUserBankTest, ASendCutShortByAStopEndsTheRunWithoutProgressForIt) {
    const int cuts[] = {1, 14, 27, 28};  // first status byte, middle, packet A, packet B
    for (const int cutOnSend : cuts) {
        journal_ = Journal{};
        progress_.clear();
        EXPECT_EQ(WipeUserBank("com2", Seams(0, 0, cutOnSend)), WipeOutcome::Stopped) << "send " << cutOnSend;
        auto expected = ExpectedRun("com2");
        expected.resize(static_cast<std::size_t>(1 + 2 * (cutOnSend - 1)));
        expected.push_back("send cut short");
        expected.push_back("close");
        EXPECT_THAT(journal_.Entries(), ElementsAreArray(expected)) << "send " << cutOnSend;
        EXPECT_EQ(progress_.size(), static_cast<std::size_t>(cutOnSend - 1)) << "send " << cutOnSend;
    }
}

TEST_F(WipeUserBankTest, RunsAgainFromScratchEachTime) {
    WipeUserBank("com1", Seams());
    WipeUserBank("com3", Seams());
    auto expected = ExpectedRun("com1");
    const auto second = ExpectedRun("com3");
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_THAT(journal_.Entries(), ElementsAreArray(expected));
}

TEST_F(WipeUserBankTest, OpenErrorSendsNothingPausesNothingShowsNothing) {
    failOnOpen_ = true;
    EXPECT_EQ(testing::FailureFrom([&] { WipeUserBank("com1", Seams()); }).message, "Error: Can not open com1");
    EXPECT_THAT(journal_.Entries(), ElementsAreArray({"open com1"}));
}

TEST_F(WipeUserBankTest, WriteErrorStopsTheRunClosesThePortAndShowsNoNotice) {
    const int failures[] = {1, 14, 27, 28};  // first status byte, middle, packet A, packet B
    for (const int failOnSend : failures) {
        journal_ = Journal{};
        EXPECT_THROW(WipeUserBank("com2", Seams(failOnSend)), Exception) << "send " << failOnSend;
        auto expected = ExpectedRun("com2");
        // Everything before the failing send, then the failure, then the close.
        expected.resize(static_cast<std::size_t>(1 + 2 * (failOnSend - 1)));
        expected.push_back("send failed");
        expected.push_back("close");
        EXPECT_THAT(journal_.Entries(), ElementsAreArray(expected)) << "send " << failOnSend;
    }
}

}  // namespace
}  // namespace tavrel
