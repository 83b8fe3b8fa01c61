#include "erase_link/wipe_user_bank.h"

#include "erase_link/hex_pairs.h"
#include "erase_link/pause.h"
#include "erase_link/serial_line.h"

namespace tavrel {
namespace {

class RealLine : public Line {
public:
    explicit RealLine(const std::string& port) { serial_.Open(port); }
    void Send(const ByteString& bytes) override { serial_.Send(bytes); }
    void Close() override { serial_.Close(); }

private:
    SerialLine serial_;
};

}  // namespace

WipeSeams RealWipeSeams(std::function<void(const std::string& text, const std::string& caption)> showNotice) {
    return WipeSeams{[](const std::string& port) { return std::make_unique<RealLine>(port); }, &PauseAtLeast,
                     std::move(showNotice)};
}

void WipeUserBank(const std::string& port, const WipeSeams& seams) {
    const ByteString packetA = HexPairsToBytes(wipe::kCommandTextA);
    const ByteString packetB = HexPairsToBytes(wipe::kCommandTextB);

    const std::unique_ptr<Line> line = seams.openLine(port);
    // The calculator's terminal takes the status text one character at a time.
    for (const char c : wipe::kStatusText) {
        line->Send(ByteString{static_cast<std::uint8_t>(c)});
        seams.pause(wipe::kPauseAfterStatusByte);
    }
    line->Send(packetA);
    seams.pause(wipe::kPauseAfterPacketA);
    line->Send(packetB);
    seams.pause(wipe::kPauseAfterPacketB);

    seams.showNotice(std::string(wipe::kNoticeText), std::string(wipe::kNoticeCaption));
    line->Close();
}

}  // namespace tavrel
