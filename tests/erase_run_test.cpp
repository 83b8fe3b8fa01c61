// The one run for every face, on a line that records what reaches it and a
// gate that holds the run at one send or one pause, so that a request lands
// exactly where each row says: the stop rule, the outcome and the port.
#include "erase_link/erase_run.h"
#include "erase_link/run_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "erase_link/exception.h"
#include "support/expected_wire.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;

// Holds the run at the n-th send (inside it, the bytes not yet taken) or at
// the n-th pause (before it begins), until the test lets it go; records the
// bytes and whether the line is still held. A line that is `held` takes none
// of the held send's bytes once a stop is requested, as a real line that is
// not taking data does: the stop cuts that send short.
class Gate {
public:
    enum class At { Send, Pause };
    Gate(At at, int number, bool held = false) : at_(at), number_(number), lineHeld_(held) {}

    bool CutsShortOnStop(int send) const { return lineHeld_ && at_ == At::Send && send == number_; }

    void Reach(At at, int number) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (at != at_ || number != number_) return;
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    // A bound against a run that never comes: a fault, not a slow machine.
    bool WaitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 60s, [this] { return held_; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    void Took(const ByteString& bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        wire_.insert(wire_.end(), bytes.begin(), bytes.end());
    }
    ByteString Wire() {
        std::lock_guard<std::mutex> lock(mutex_);
        return wire_;
    }
    void LineOpen(bool open) {
        std::lock_guard<std::mutex> lock(mutex_);
        lineOpen_ = open;
    }
    bool LineOpen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lineOpen_;
    }

private:
    const At at_;
    const int number_;
    const bool lineHeld_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false, released_ = false, lineOpen_ = false;
    ByteString wire_;
};

class GatedLine final : public SerialLine {
public:
    GatedLine(Gate& gate, const StopSignal& stop) : gate_(gate), stop_(stop) { gate_.LineOpen(true); }
    ~GatedLine() override { gate_.LineOpen(false); }
    bool Send(const ByteString& bytes) override {
        gate_.Reach(Gate::At::Send, ++sends_);
        if (gate_.CutsShortOnStop(sends_) && stop_.Requested()) return false;
        gate_.Took(bytes);
        return true;
    }
    void Close() override {}

private:
    Gate& gate_;
    const StopSignal& stop_;
    int sends_ = 0;
};

// The pauses keep their order and answer a stop as the real ones do, but
// take no time: the rows are about where a request lands, not about time.
EraseRun StartedRun(Gate& gate) {
    return EraseRun(
        "com1",
        [&gate](const std::string&, const StopSignal& stop) { return std::make_unique<GatedLine>(gate, stop); },
        [&gate, pauses = 0](std::chrono::milliseconds, StopSignal& stop) mutable {
            gate.Reach(Gate::At::Pause, ++pauses);
            return stop.PauseAtLeast(0ms);
        },
        {});
}

// Waits, the way a face does, for the run to reach a phase.
RunSnapshot WaitFor(const EraseRun& run, bool (*reached)(const RunSnapshot&)) {
    RunSnapshot state = run.Snapshot();
    for (; !reached(state); state = run.Snapshot()) std::this_thread::sleep_for(1ms);
    return state;
}

ByteString FirstBytes(std::size_t count) {
    const ByteString wire = testing::ExpectedWire();
    return ByteString(wire.begin(), wire.begin() + static_cast<long>(count));
}

enum class Request { Stop, EndNow };

// The sends done are what the faces tell the owner as sent: a send that the
// stop cut short on a line not taking data ("held") is not among them.
TEST(EraseRun, AStopIsTakenOnlyBeforePacketBAndThePortIsAlwaysReleased) {
    const std::size_t kAll = testing::ExpectedWire().size();
    const struct {
        const char* where;
        Gate::At at;
        int number;
        bool held;  // the line takes none of the held send's bytes once stopped
        Request request;
        bool taken;              // the stop's answer
        WipeOutcome outcome;
        std::size_t bytesSent;
        std::size_t sendsDone;
        bool notice;
    } rows[] = {
        {"during a status byte", Gate::At::Send, 10, false, Request::Stop, true, WipeOutcome::Stopped, 10, 10, false},
        {"during a status byte, the line held", Gate::At::Send, 10, true, Request::Stop, true, WipeOutcome::Stopped,
         9, 9, false},
        {"during packet A, the line held", Gate::At::Send, 27, true, Request::Stop, true, WipeOutcome::Stopped, 26, 26,
         false},
        {"ended during packet A, the line held", Gate::At::Send, 27, true, Request::EndNow, true,
         WipeOutcome::Stopped, 26, 26, false},
        {"in the pause after packet A", Gate::At::Pause, 27, false, Request::Stop, true, WipeOutcome::Stopped, 53, 27,
         false},
        {"during packet B", Gate::At::Send, 28, false, Request::Stop, false, WipeOutcome::Finished, kAll, 28, true},
        {"in the last wait", Gate::At::Pause, 28, false, Request::Stop, false, WipeOutcome::Finished, kAll, 28, true},
        {"ended during packet B", Gate::At::Send, 28, false, Request::EndNow, false, WipeOutcome::NoticeSkipped, kAll,
         28, false},
    };
    for (const auto& row : rows) {
        Gate gate(row.at, row.number, row.held);
        WipeOutcome outcome{};
        bool noticeShown = false;
        {
            EraseRun run = StartedRun(gate);
            ASSERT_TRUE(gate.WaitUntilHeld()) << row.where;
            EXPECT_EQ(run.Snapshot().Stoppable(), row.taken) << row.where;
            if (row.request == Request::Stop) {
                EXPECT_EQ(run.Stop(), row.taken) << row.where;
                gate.Release();
            } else {
                // It waits for the run: the send it finds under way is let go
                // from here once it has been asked.
                std::thread letGo([&run] { run.EndNow(); });
                WaitFor(run, [](const RunSnapshot& s) { return s.ending; });
                gate.Release();
                letGo.join();
            }
            const RunSnapshot state =
                WaitFor(run, [](const RunSnapshot& s) { return s.Ended() || s.noticeDue; });
            if (state.noticeDue) {
                noticeShown = true;
                EXPECT_EQ(state.phase, RunPhase::Notice) << row.where;
                EXPECT_TRUE(gate.LineOpen()) << row.where << ": the port is held behind the notice";
                run.NoticeDismissed();
            }
            const RunSnapshot end = WaitFor(run, [](const RunSnapshot& s) { return s.Ended(); });
            EXPECT_FALSE(end.error) << row.where;
            EXPECT_EQ(end.SequenceSent(), row.bytesSent == kAll) << row.where;
            EXPECT_EQ(end.sendsDone, row.sendsDone) << row.where;
            outcome = end.outcome;
        }
        EXPECT_EQ(outcome, row.outcome) << row.where;
        EXPECT_EQ(noticeShown, row.notice) << row.where;
        EXPECT_EQ(gate.Wire(), FirstBytes(row.bytesSent)) << row.where;
        EXPECT_FALSE(gate.LineOpen()) << row.where << ": the port is released";
    }
}

// A face that goes away while the run waits on its notice (an error in the
// window's loop, say) must not hang the program: the run lets go and ends.
TEST(EraseRun, DestroyedWhileTheNoticeWaitsReleasesThePortAndReturns) {
    Gate gate(Gate::At::Send, 0);  // never holds
    {
        EraseRun run = StartedRun(gate);
        const RunSnapshot state = WaitFor(run, [](const RunSnapshot& s) { return s.noticeDue; });
        EXPECT_EQ(state.phase, RunPhase::Notice);
        EXPECT_TRUE(gate.LineOpen());
    }
    EXPECT_FALSE(gate.LineOpen());
    EXPECT_EQ(gate.Wire(), testing::ExpectedWire());
}

TEST(EraseRun, AFailureToOpenEndsTheRunWithTheErrorAndNothingSent) {
    EraseRun run(
        "com3",
        [](const std::string& port, const StopSignal&) -> std::unique_ptr<SerialLine> {
            throw Exception("Error: Can not open " + port);
        },
        [](std::chrono::milliseconds, StopSignal&) { return true; }, {});
    const RunSnapshot end = WaitFor(run, [](const RunSnapshot& s) { return s.Ended(); });
    ASSERT_TRUE(end.error);
    EXPECT_FALSE(end.opened);
    EXPECT_EQ(end.sendsDone, 0u);
    try {
        std::rethrow_exception(end.error);
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Error: Can not open com3");
    }
}

// A face that records what the driver tells it and asks what its row says.
class RecordingFace final : public WaitingFace {
public:
    enum class Asks { Nothing, StopAfterThreeSends, EndNowOnceSequenceSent };
    explicit RecordingFace(Asks asks) : asks_(asks) {}

    std::vector<RunPhase> phases;
    int notices = 0;

    void Wake() override {}
    void PhaseBegan(RunPhase phase, const RunSnapshot&) override { phases.push_back(phase); }
    void ShowProgress(const RunSnapshot&) override {}
    RunRequest Request(const RunSnapshot& state) override {
        if (asked_) return RunRequest::None;
        if (asks_ == Asks::StopAfterThreeSends && state.sendsDone >= 3) return Asked(RunRequest::Stop);
        if (asks_ == Asks::EndNowOnceSequenceSent && state.SequenceSent()) return Asked(RunRequest::EndNow);
        return RunRequest::None;
    }
    void Wait(std::chrono::milliseconds) override { std::this_thread::sleep_for(1ms); }
    void ShowNotice() override { ++notices; }

private:
    RunRequest Asked(RunRequest request) {
        asked_ = true;
        return request;
    }
    const Asks asks_;
    bool asked_ = false;
};

// Each face hears every phase the run goes through, once and in order, even
// when it looks late; a run that ends early tells only its end. The row's
// pause waits for the face's request, so that it lands where the row says.
TEST(RunDriver, TellsTheFaceEachPhaseTheRunWentThroughAndPassesItsRequestsOn) {
    using P = RunPhase;
    using Asks = RecordingFace::Asks;
    const struct {
        const char* where;
        int heldAtPause;  // until a stop is requested; 0: none held
        Asks asks;
        bool opens;
        std::vector<RunPhase> phases;
        int notices;
        WipeOutcome outcome;
    } rows[] = {
        {"a whole run", 0, Asks::Nothing, true, {P::Sending, P::LastPacket, P::WaitingForReboot, P::Notice, P::Ended},
         1, WipeOutcome::Finished},
        {"stopped after three sends", 3, Asks::StopAfterThreeSends, true, {P::Sending, P::Ended}, 0,
         WipeOutcome::Stopped},
        {"ended in the wait for the reboot", 28, Asks::EndNowOnceSequenceSent, true,
         {P::Sending, P::LastPacket, P::WaitingForReboot, P::Ended}, 0, WipeOutcome::NoticeSkipped},
        {"a port that does not open", 0, Asks::Nothing, false, {P::Ended}, 0, WipeOutcome::Stopped},
    };
    for (const auto& row : rows) {
        Gate gate(Gate::At::Pause, 0);  // records the wire and the port; holds nothing
        RecordingFace face(row.asks);
        RunDriver driver(
            "com1",
            [&](const std::string& port, const StopSignal& stop) -> std::unique_ptr<SerialLine> {
                if (!row.opens) throw Exception("Error: Can not open " + port);
                return std::make_unique<GatedLine>(gate, stop);
            },
            [&row, pauses = 0](std::chrono::milliseconds, StopSignal& stop) mutable {
                if (++pauses == row.heldAtPause) {
                    while (!stop.Requested()) std::this_thread::sleep_for(1ms);
                }
                return stop.PauseAtLeast(0ms);
            },
            face);
        const RunSnapshot end = DriveToTheEnd(driver, face);
        EXPECT_EQ(face.phases, row.phases) << row.where;
        EXPECT_EQ(face.notices, row.notices) << row.where;
        EXPECT_EQ(static_cast<bool>(end.error), !row.opens) << row.where;
        if (row.opens) {
            EXPECT_EQ(end.outcome, row.outcome) << row.where;
        }
        EXPECT_FALSE(gate.LineOpen()) << row.where << ": the port is released";
    }
}

}  // namespace
}  // namespace tavrel
