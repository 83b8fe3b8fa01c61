#include "erase_link/wipe_user_bank.h"

#include "erase_link/hex_pairs.h"

namespace tavrel {
namespace {

// One send and the pause after it, with progress told before the pause.
// False when a stop cut either short: a send cut short tells no progress.
class Schedule {
public:
    Schedule(SerialLine& line, const WipeSeams& seams) : line_(line), seams_(seams) {}

    bool SendThenPause(const ByteString& bytes, std::chrono::milliseconds pause, bool stoppableAfter) {
        return line_.Send(bytes) && PauseAfterASend(pause, stoppableAfter);
    }

    bool PauseAfterASend(std::chrono::milliseconds pause, bool stoppableAfter) {
        if (seams_.progress) seams_.progress(WipeProgress{done_, pause, stoppableAfter});
        done_ += pause;
        return seams_.pause(pause);
    }

private:
    SerialLine& line_;
    const WipeSeams& seams_;
    std::chrono::milliseconds done_{0};
};

}  // namespace

WipeOutcome WipeUserBank(const std::string& port, const WipeSeams& seams) {
    const ByteString packetA = HexPairsToBytes(wipe::kCommandTextA);
    const ByteString packetB = HexPairsToBytes(wipe::kCommandTextB);

    const std::unique_ptr<SerialLine> line = seams.openLine(port);
    Schedule schedule(*line, seams);
    // The calculator's terminal takes the status text one character at a time.
    for (const char c : wipe::kStatusText) {
        if (!schedule.SendThenPause(ByteString{static_cast<std::uint8_t>(c)}, wipe::kPauseAfterStatusByte, true)) {
            return WipeOutcome::Stopped;
        }
    }
    if (!schedule.SendThenPause(packetA, wipe::kPauseAfterPacketA, true)) return WipeOutcome::Stopped;
    // A stop that came before packet B began leaves it unsent: the sequence
    // is not whole. Once it is out, a stop only skips the wait and the notice.
    if (!line->Send(packetB)) return WipeOutcome::Stopped;
    if (!schedule.PauseAfterASend(wipe::kPauseAfterPacketB, false)) return WipeOutcome::NoticeSkipped;

    seams.showNotice();
    line->Close();
    return WipeOutcome::Finished;
}

}  // namespace tavrel
