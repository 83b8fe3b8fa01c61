#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "erase_link/byte_string.h"
#include "erase_link/serial_line.h"

namespace tavrel {

// What the erase sequence says and sends. Fixed: the calculator expects
// exactly these bytes, in this grouping, with these gaps.
namespace wipe {
inline constexpr std::string_view kStatusText = "Please Wait.\nErasing P0...";
inline constexpr std::string_view kCommandTextA = "10000280410000AC2310FAE78FD34003400001801CE5AF8D000000";
inline constexpr std::string_view kCommandTextB = "20000280";
inline constexpr std::chrono::milliseconds kPauseAfterStatusByte{100};
inline constexpr std::chrono::milliseconds kPauseAfterPacketA{500};
inline constexpr std::chrono::milliseconds kPauseAfterPacketB{4000};

// The sends of a run: the status text a character at a time, then packet A,
// then packet B, the last.
inline constexpr std::size_t kSendCount = kStatusText.size() + 2;

// The whole schedule, from the first send to the notice.
inline constexpr std::chrono::milliseconds kScheduleLength =
    static_cast<long long>(kStatusText.size()) * kPauseAfterStatusByte + kPauseAfterPacketA + kPauseAfterPacketB;
}  // namespace wipe

// Where a run stands, told each time a pause begins.
struct WipeProgress {
    std::chrono::milliseconds pausesDone;  // of the schedule, before the pause now beginning
    std::chrono::milliseconds pauseNow;    // the pause now beginning
    bool stoppable;                        // false once the last packet is out: nothing is left to stop
};

enum class WipeOutcome {
    Finished,     // the whole sequence, the wait and the notice
    Stopped,      // stopped before the last packet: the sequence is not whole
    NoticeSkipped // the whole sequence went out, but the wait after it was ended: no notice
};

// Everything the sequence touches outside itself. Tests put a recording line,
// a fake clock and a recorded notice here; the program puts the real ones.
struct WipeSeams {
    std::function<std::unique_ptr<SerialLine>(const std::string& port)> openLine;
    // Waits at least the given time; false when the run is to stop at once.
    std::function<bool(std::chrono::milliseconds)> pause;
    // The notice is due: the face shows it and returns once it is dismissed.
    std::function<void()> showNotice;
    std::function<void(const WipeProgress&)> progress;  // may be empty
};

// Erases User Bank 0 of the calculator waiting in Terminal mode on the port:
// sends the status text a byte at a time, then the two command packets, on
// the fixed schedule, then shows the completion notice and closes the port.
// Returns once the notice is dismissed, or as soon as a send or a pause says
// to stop: then nothing more is sent, the port is closed and no notice is
// shown (a stop in the wait after the last packet only skips that wait and
// the notice).
// Errors from opening, configuring or writing to the port leave as Exception;
// no notice is shown after one.
WipeOutcome WipeUserBank(const std::string& port, const WipeSeams& seams);

}  // namespace tavrel
