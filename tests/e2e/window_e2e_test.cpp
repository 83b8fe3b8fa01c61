// The Linux program: its ports are wired through TAVREL_COM1..3.
#include <cstdio>
#include <filesystem>

#include "e2e/erase_scenarios.h"
#include "e2e/linux_program.h"

namespace tavrel::testing {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Linux, EraseEndToEnd, LinuxProgram);

using LinuxWindows = EraseEndToEnd<LinuxProgram>;

TEST_F(LinuxWindows, ShowEveryLineOfTheInstructionsAndTellTheDesktopWhatTheyAre) {
    EXPECT_EQ(PaintedMemoLines(window_, 1.0, LinuxProgram::kClientWidth, LinuxProgram::kClientHeight), 7)
        << "every line of the instructions shows whole";
    EXPECT_EQ(testing::Run("xprop -id " + window_ + " WM_CLASS"), "WM_CLASS(STRING) = \"tavrel\", \"tavrel\"\n");

    ClickButton(3);
    const auto box = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(box);
    EXPECT_EQ(testing::Run("xprop -id " + *box + " _NET_WM_WINDOW_TYPE"),
              "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG\n");
    const std::string transientFor = testing::Run("xprop -id " + *box + " WM_TRANSIENT_FOR");
    char mainId[32];
    std::snprintf(mainId, sizeof mainId, "0x%lx", std::stoul(window_));
    EXPECT_EQ(transientFor, std::string("WM_TRANSIENT_FOR(WINDOW): window id # ") + mainId + "\n");
    PressKey(*box, "Return");
}

// Title bars, task bars and switchers each find the icon at the size they
// draw, on the main window and on its boxes alike.
TEST_F(LinuxWindows, OfferTheIconAtEverySizeFrom16To128Pixels) {
    const std::string sizes = "Icon (16 x 16)\nIcon (24 x 24)\nIcon (32 x 32)\nIcon (48 x 48)\n"
                              "Icon (64 x 64)\nIcon (128 x 128)\n";
    const auto iconSizes = [](const std::string& window) {
        return testing::Run("xprop -id " + window + " _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)'");
    };
    EXPECT_EQ(iconSizes(window_), sizes);
    ClickButton(3);
    const auto box = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(box);
    EXPECT_EQ(iconSizes(*box), sizes);
    PressKey(*box, "Return");
}

// The focus drawn on a button makes FLTK read its options, and it wrote its
// preference files back into the owner's home then.
TEST_F(LinuxWindows, LeaveTheOwnersHomeAsItWas) {
    const auto geometry = Geometry(window_);
    const int x = geometry.at("X") + 8, y = geometry.at("Y") + 112, w = 225, h = 3 * 32;
    const auto before = ScreenPixels(x, y, w, h);
    PressKey(window_, "Tab");
    ASSERT_TRUE(WaitForChangedPixels(x, y, w, h, before, true, 5s)) << "Tab drew the focus on no button";
    AskToClose(window_);
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(0));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LinuxProgram::Home())) {
        left.push_back(entry.path().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}

// The desktop at 192 dots per inch, as its X resources say.
class AtDoubleScale : public EraseEndToEnd<LinuxProgram> {
protected:
    void SetUp() override {
        testing::Run("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:\t192\n'");
        EraseEndToEnd<LinuxProgram>::SetUp();
    }
    void TearDown() override { testing::Run("xprop -root -remove RESOURCE_MANAGER"); }
};

TEST_F(AtDoubleScale, TheWindowIsTwiceTheSizeAndShowsEveryLineOfTheInstructions) {
    const auto geometry = Geometry(window_);
    EXPECT_EQ(geometry.at("WIDTH"), 2 * LinuxProgram::kWindowWidth);
    EXPECT_EQ(geometry.at("HEIGHT"), 2 * LinuxProgram::kWindowHeight);
    EXPECT_EQ(PaintedMemoLines(window_, 2.0, LinuxProgram::kClientWidth, LinuxProgram::kClientHeight), 7);
}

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
        const std::size_t sent = this->com2_.ArrivalsSoFar().size();
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(this->com2_.ArrivalsSoFar().size(), sent);
        EXPECT_LT(sent, 26u);
    }
};

TEST_F(EndedMidRun, ByClosingTheWindowOnlyOnceTheOwnerSaysYes) {
    StartARunOnCom2();
    AskToClose(window_);
    const auto firstQuestion = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(firstQuestion) << "closing during a run must ask first";
    PressKey(*firstQuestion, "Escape");  // No
    EXPECT_TRUE(WaitForNoWindow("tavrel", 2s));
    const std::size_t sentBefore = com2_.Arrivals().size();
    EXPECT_GT(com2_.WaitForBytes(sentBefore + 2, 2s).size(), sentBefore) << "a No must leave the run going";

    AskToClose(window_);
    const auto secondQuestion = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(secondQuestion);
    PressKey(*secondQuestion, "Return");  // Yes
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(0));
    ExpectThePortFreeAndNothingMoreSent();
}

TEST_F(EndedMidRun, BySigtermExitsWith143) {
    StartARunOnCom2();
    kill(this->program_->Pid(), SIGTERM);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(143));
    ExpectThePortFreeAndNothingMoreSent();
}

TEST_F(EndedMidRun, BySighupExitsWith129) {
    StartARunOnCom2();
    kill(this->program_->Pid(), SIGHUP);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(129));
    ExpectThePortFreeAndNothingMoreSent();
}

// Ctrl-\ on the terminal the program was started from: taken as the others
// are, never a silent end that leaves the port marked.
TEST_F(EndedMidRun, BySigquitExitsWith131) {
    StartARunOnCom2();
    kill(this->program_->Pid(), SIGQUIT);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(131));
    ExpectThePortFreeAndNothingMoreSent();
}

// Started with SIGHUP ignored, as `nohup` starts it, the program keeps
// ignoring it: the run goes on to its notice. The signals it was not started
// to ignore still end it.
TEST_F(EndedMidRun, NotBySighupWhenStartedWithItIgnored) {
    program_.reset();  // the X server may give the next window the same id
    ASSERT_TRUE(WaitForNoWindow("Tavrel", 10s));
    const std::string ports[3] = {com1_.Path(), com2_.Path(), kMissingDevice};
    program_ = LinuxProgram::Start(ports, {"sh", "-c", "trap '' HUP; exec \"$0\""});
    WaitForTheMainWindow();
    if (Stopped()) return;
    StartARunOnCom2();
    if (Stopped()) return;
    kill(program_->Pid(), SIGHUP);
    ExpectTheWholeSequenceAt(com2_);
    const auto finish = WaitForWindow("Finish", 10s);
    ASSERT_TRUE(finish) << "no Finish box";
    PressKey(*finish, "Return");
    EXPECT_TRUE(WaitForNoWindow("Finish", 5s));
    EXPECT_TRUE(program_->Running());
    kill(program_->Pid(), SIGTERM);
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(143));
}

// A signal with a button's port menu open takes the menu away and ends; no
// line of it is chosen here (the menu lists this machine's own ports).
TEST_F(LinuxWindows, SigtermWithThePortMenuOpenEndsAtOnce) {
    const auto geometry = Geometry(window_);
    const int x = geometry.at("X") + kButtonX, y = geometry.at("Y") + kButtonY[0];
    const auto before = ScreenPixels(x + 4, y + 1, 60, 6);
    testing::Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 3");
    ASSERT_TRUE(WaitForChangedPixels(x + 4, y + 1, 60, 6, before, true, 5s)) << "a right-click opened no menu";
    kill(program_->Pid(), SIGTERM);
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(143)) << "the open menu kept the program alive";
}

TEST_F(EndedMidRun, ByItsWindowDestroyedEndsOnceThePortIsReleased) {
    StartARunOnCom2();
    testing::Run("xdotool windowclose " + this->window_);
    EXPECT_EQ(this->program_->ExitStatus(15s), std::optional<int>(0)) << "left running with no window";
    ExpectThePortFreeAndNothingMoreSent();
    EXPECT_EQ(LinuxProgram::StandardError(), "") << "taking down a window already gone is no news";
}

// With the display gone the standard error is the one place left to say how
// the run ended.
TEST_F(EndedMidRun, ByItsDisplayConnectionKilled) {
    StartARunOnCom2();
    testing::Run("xdotool windowkill " + this->window_);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(1));
    ExpectThePortFreeAndNothingMoreSent();
    EXPECT_EQ(LinuxProgram::StandardError(),
              "tavrel: The connection to the display was lost. The erase on com2 was stopped before its last packet, "
              "so Port 0 may not have been erased. The port is released.\n");
}

TEST_F(LinuxWindows, LosingTheDisplayAfterTheLastPacketSaysTheSequenceWasComplete) {
    ClickButton(2);
    ASSERT_EQ(com2_.WaitForBytes(57, 15s).size(), 57u);
    testing::Run("xdotool windowkill " + window_);
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(1));
    EXPECT_TRUE(WaitUntilReleased(com2_.Path()));
    EXPECT_EQ(LinuxProgram::StandardError(),
              "tavrel: The connection to the display was lost. The erase sequence on com2 was complete: the "
              "calculator should beep and reboot by itself. The port is released.\n");
}

// The caption check on a button drawn here: the area inside com1's frame at
// 100 % (215 x 15 pixels), a light face, a caption of stems over rows 4 to
// 10, and a dotted focus rectangle as Wine 10 draws it at start. The dots
// never count as a caption, and never hide one that runs to the sides.
TEST(CaptionClearance, LeavesOutADottedFocusRectangleAndNothingElse) {
    constexpr std::size_t kWidth = 215, kHeight = 15;
    constexpr unsigned long kFace = 0xF0F0F0, kInk = 0x0F0F0F;
    struct Dots {
        std::size_t top, bottom, left, right;  // a side off the area is drawn as none
        bool sides;
    };
    const struct {
        const char* what;
        int captionLeft, captionRight;  // -1: no caption
        std::optional<Dots> rectangle;
        int clearance;
    } cases[] = {
        {"a caption alone", 40, 170, std::nullopt, 40},
        {"a caption to the sides", 0, 214, std::nullopt, 0},
        {"a caption in a focus rectangle", 40, 170, Dots{1, 13, 1, 213, true}, 40},
        {"a caption to the sides through a focus rectangle", 0, 214, Dots{1, 13, 1, 213, true}, 0},
        {"a focus rectangle whose sides are off the area", 40, 170, Dots{1, 13, 0, 214, false}, 40},
        {"a focus rectangle alone", -1, -1, Dots{1, 13, 1, 213, true}, -1},
    };
    for (const auto& c : cases) {
        std::vector<unsigned long> pixels(kWidth * kHeight, kFace);
        const auto put = [&](std::size_t row, std::size_t col) { pixels[row * kWidth + col] = kInk; };
        if (c.captionLeft >= 0) {
            for (auto col = static_cast<std::size_t>(c.captionLeft); col <= static_cast<std::size_t>(c.captionRight); ++col) {
                if ((col - static_cast<std::size_t>(c.captionLeft)) % 3 == 2) continue;
                for (std::size_t row = 4; row <= 10; ++row) put(row, col);
            }
        }
        if (c.rectangle) {
            const Dots& d = *c.rectangle;
            for (std::size_t col = d.left; col <= d.right; col += 2) put(d.top, col), put(d.bottom, col);
            for (std::size_t row = d.top; d.sides && row <= d.bottom; row += 2) put(row, d.left), put(row, d.right);
        }
        EXPECT_EQ(CaptionClearanceIn(pixels, kWidth, kHeight), c.clearance) << c.what;
    }
    // The sides alone, dotted over the area's whole height (the top and
    // bottom off it).
    std::vector<unsigned long> pixels(kWidth * kHeight, kFace);
    for (std::size_t row = 0; row < kHeight; row += 2) pixels[row * kWidth + 2] = pixels[row * kWidth + 212] = kInk;
    for (std::size_t col = 40; col <= 170; ++col) {
        for (std::size_t row = 4; row <= 10 && (col - 40) % 3 != 2; ++row) pixels[row * kWidth + col] = kInk;
    }
    EXPECT_EQ(CaptionClearanceIn(pixels, kWidth, kHeight), 40) << "a focus rectangle's sides alone";
}

}  // namespace
}  // namespace tavrel::testing
