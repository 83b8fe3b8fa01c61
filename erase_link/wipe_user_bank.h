#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "erase_link/byte_string.h"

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
inline constexpr std::string_view kNoticeCaption = "Finish";
inline constexpr std::string_view kNoticeText = "By now, your HP49 should have beeped and rebooted.";
}  // namespace wipe

// An open line as the erase sequence sees it. Closing is also the
// destructor's job, so a line is released on every path.
class Line {
public:
    virtual ~Line() = default;
    virtual void Send(const ByteString& bytes) = 0;
    virtual void Close() = 0;
};

// Everything the sequence touches outside itself. Tests put a recording line,
// a fake clock and a recorded notice here; the program puts the real ones.
struct WipeSeams {
    std::function<std::unique_ptr<Line>(const std::string& port)> openLine;
    std::function<void(std::chrono::milliseconds)> pause;
    std::function<void(const std::string& text, const std::string& caption)> showNotice;
};

// The real serial line and real pauses, with the notice shown by showNotice.
WipeSeams RealWipeSeams(std::function<void(const std::string& text, const std::string& caption)> showNotice);

// Erases User Bank 0 of the calculator waiting in Terminal mode on the port:
// sends the status text a byte at a time, then the two command packets, on
// the fixed schedule, then shows the completion notice and closes the port.
// Returns once the notice is dismissed. Errors from opening, configuring or
// writing to the port leave as Exception; no notice is shown after one.
void WipeUserBank(const std::string& port, const WipeSeams& seams);

}  // namespace tavrel
