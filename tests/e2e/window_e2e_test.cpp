// The real program in a real X server: its ports are pseudo-terminals, and
// the test clicks its buttons and answers its boxes as the owner would.
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>

#include "erase_link/hex_pairs.h"
#include "erase_link/wipe_user_bank.h"
#include "e2e/x_session.h"
#include "support/pseudo_terminal.h"
#include "support/test_ports.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;
using namespace tavrel::testing;
using Clock = std::chrono::steady_clock;

// Centre of each button within the client area, from the form's layout.
constexpr int kButtonX = 8 + 225 / 2;
constexpr int kButton2Y = 144 + 25 / 2;
constexpr int kButton3Y = 176 + 25 / 2;

bool PortIsFree(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

bool WaitUntilPortIsFree(const std::string& path) {
    for (int i = 0; i < 100 && !PortIsFree(path); ++i) std::this_thread::sleep_for(20ms);
    return PortIsFree(path);
}

class WindowEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X server (the test command runs one)";
        program_ = std::make_unique<ChildProcess>(
            TAVREL_PROGRAM,
            std::map<std::string, std::string>{
                {"TAVREL_COM1", com1_.Path()}, {"TAVREL_COM2", com2_.Path()}, {"TAVREL_COM3", kMissingDevice}});
        const auto window = WaitForWindow("Tavrel", 15s);
        ASSERT_TRUE(window) << "the main window did not appear";
        window_ = *window;
    }

    PseudoTerminal com1_, com2_;
    std::unique_ptr<ChildProcess> program_;
    std::string window_;
};

TEST_F(WindowEndToEnd, OpensCentredAtItsDesignedSize) {
    const auto geometry = Geometry(window_);
    const auto [screenW, screenH] = ScreenSize();
    EXPECT_EQ(geometry.at("WIDTH"), 242);
    EXPECT_EQ(geometry.at("HEIGHT"), 209);
    EXPECT_NEAR(geometry.at("X"), (screenW - 242) / 2, 1);
    EXPECT_NEAR(geometry.at("Y"), (screenH - 209) / 2, 1);
}

TEST_F(WindowEndToEnd, Button2ErasesOnCom2OnlyThenShowsFinishAndReleasesThePort) {
    ClickAt(window_, kButtonX, kButton2Y);

    std::optional<std::string> finish;
    Clock::time_point finishSeenAt;
    const auto deadline = Clock::now() + 20s;
    while (!finish && Clock::now() < deadline) {
        const auto ids = WindowsTitled("Finish");
        if (!ids.empty()) {
            finish = ids.front();
            finishSeenAt = Clock::now();
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(finish) << "no Finish box";

    ByteString expected(wipe::kStatusText.begin(), wipe::kStatusText.end());
    for (const auto text : {wipe::kCommandTextA, wipe::kCommandTextB}) {
        const ByteString packet = HexPairsToBytes(text);
        expected.insert(expected.end(), packet.begin(), packet.end());
    }
    const auto arrivals = com2_.WaitForBytes(expected.size(), 1s);
    ByteString received;
    for (const auto& a : arrivals) received.push_back(a.byte);
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(com1_.Arrivals().empty()) << "Button2 must not touch com1";
    ASSERT_EQ(arrivals.size(), 57u);
    EXPECT_GE(finishSeenAt - arrivals.back().at, 4000ms) << "the notice came before the last pause was over";
    EXPECT_FALSE(PortIsFree(com2_.Path())) << "the port must stay open while the notice is up";

    PressKey(*finish, "Return");
    EXPECT_TRUE(WaitForNoWindow("Finish", 5s));
    EXPECT_TRUE(WaitUntilPortIsFree(com2_.Path())) << "port still held after the notice";
    EXPECT_TRUE(program_->Running());
}

TEST_F(WindowEndToEnd, MissingPortShowsTheErrorBoxEveryTimeAndTheProgramGoesOn) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        ClickAt(window_, kButtonX, kButton3Y);
        const auto box = WaitForWindow("tavrel", 10s);
        ASSERT_TRUE(box) << "no error box on attempt " << attempt + 1;
        const auto geometry = Geometry(*box), main = Geometry(window_);
        EXPECT_NEAR(geometry.at("X") + geometry.at("WIDTH") / 2, main.at("X") + main.at("WIDTH") / 2, 1);
        PressKey(*box, "Return");
        ASSERT_TRUE(WaitForNoWindow("tavrel", 5s));
    }
    EXPECT_TRUE(com1_.Arrivals().empty());
    EXPECT_TRUE(com2_.Arrivals().empty());
    EXPECT_TRUE(program_->Running());
    EXPECT_EQ(WindowsTitled("Tavrel").size(), 1u);
}

}  // namespace
}  // namespace tavrel
