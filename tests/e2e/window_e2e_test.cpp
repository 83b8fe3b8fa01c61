// The Linux program: its ports are wired through TAVREL_COM1..3.
#include "e2e/erase_scenarios.h"

namespace tavrel::testing {
namespace {

struct LinuxProgram {
    // No window manager runs: the X window is exactly the client area.
    static constexpr int kClientX = 0, kClientY = 0;
    // An error box with one line of text is 91 px high; with the
    // explanation under it, several lines more.
    static constexpr int kExplainedErrorBoxHeight = 130;
    static constexpr int kWindowWidth = 242, kWindowHeight = 209;

    static std::unique_ptr<ChildProcess> Start(const std::string ports[3]) {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{TAVREL_PROGRAM},
            std::map<std::string, std::string>{
                {"TAVREL_COM1", ports[0]}, {"TAVREL_COM2", ports[1]}, {"TAVREL_COM3", ports[2]}});
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Linux, EraseEndToEnd, LinuxProgram);

// The program stopped from outside mid-run: by a signal, or by losing its
// display. Either way the run stops as by Cancel and the port is left free
// and unmarked for the next program.
class EndedMidRun : public EraseEndToEnd<LinuxProgram> {
protected:
    void StartARunOnCom2() {
        this->ClickButton(2);
        ASSERT_TRUE(WaitForWindow(kProgressTitle, 10s));
        ASSERT_GE(this->com2_.WaitForBytes(3, 5s).size(), 3u);
    }

    void ExpectThePortFreeAndNothingMoreSent() {
        EXPECT_TRUE(WaitUntilReleased(this->com2_.Path()));
        EXPECT_FALSE(this->com2_.IsExclusive()) << "the next open by another user would be refused";
        const std::size_t sent = this->com2_.Arrivals().size();
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(this->com2_.Arrivals().size(), sent);
        EXPECT_LT(sent, 26u);
    }
};

TEST_F(EndedMidRun, BySigtermExitsWith143) {
    StartARunOnCom2();
    kill(this->program_->Pid(), SIGTERM);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(143));
    ExpectThePortFreeAndNothingMoreSent();
}

TEST_F(EndedMidRun, ByItsDisplayConnectionKilled) {
    StartARunOnCom2();
    testing::Run("xdotool windowkill " + this->window_);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(1));
    ExpectThePortFreeAndNothingMoreSent();
}

}  // namespace
}  // namespace tavrel::testing
