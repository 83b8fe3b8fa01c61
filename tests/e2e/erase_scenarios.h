#pragma once
// What an owner does with the program, as end-to-end scenarios shared by
// every build: the real program in a real X server, its ports wired to
// pseudo-terminals, its buttons clicked and its boxes answered with xdotool.
//
// Each build supplies a Program type:
//   static std::unique_ptr<ChildProcess> Start(const std::string ports[3]);
//   static std::unique_ptr<ChildProcess> StartWithAnotherPort(const std::string ports[3], const std::string& other);
//       with one more serial port present, wired to `other`; nothing where that cannot be
//   static constexpr int kOtherPortMenuLine;   that port's line in com1's port menu, from 1
//   static constexpr bool kFirstOfferedIsTheOtherPort;   else com1 is
//   static constexpr bool kClosesOverAnOpenMenu;   whether a close can reach the window while its menu is open
//   static constexpr bool kACloseOverABoxAnswersIt;   whether the desktop hands a close of the window to its box
//   static constexpr bool kMenusTakeTheKeyboard;   whether an open popup menu grabs the X keyboard
//   static constexpr int kClientX, kClientY;   client area within the X window
//   static constexpr int kWindowWidth, kWindowHeight;   the X window's size

#include <dirent.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/x_session.h"
#include "support/expected_wire.h"
#include "support/pseudo_terminal.h"
#include "support/test_ports.h"
#include "support/wire_timing.h"

namespace tavrel::testing {

using namespace std::chrono_literals;

// Whether any process other than this test has the device open. Each open
// file is compared by what it is (its file system and inode), not by the
// path it was opened by: a program under a Wine in another root and mount
// namespace (tests/wine/wow64/) has the same pseudo-terminal open under a
// path that reads otherwise from here.
inline bool HeldByAnotherProcess(const std::string& device) {
    struct stat wanted {};
    if (stat(device.c_str(), &wanted) != 0) return false;
    const std::string self = std::to_string(getpid());
    bool held = false;
    DIR* proc = opendir("/proc");
    while (proc != nullptr && !held) {
        const dirent* process = readdir(proc);
        if (process == nullptr) break;
        const std::string pid = process->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        const std::string fdDir = "/proc/" + pid + "/fd";
        DIR* fds = opendir(fdDir.c_str());
        while (fds != nullptr && !held) {
            const dirent* fd = readdir(fds);
            if (fd == nullptr) break;
            struct stat open {};
            held = stat((fdDir + "/" + fd->d_name).c_str(), &open) == 0 && open.st_dev == wanted.st_dev &&
                   open.st_ino == wanted.st_ino;
        }
        if (fds != nullptr) closedir(fds);
    }
    if (proc != nullptr) closedir(proc);
    return held;
}

inline bool WaitUntilReleased(const std::string& device) {
    for (int i = 0; i < 150 && HeldByAnotherProcess(device); ++i) std::this_thread::sleep_for(20ms);
    return !HeldByAnotherProcess(device);
}

// Lines of text in a rectangle of the screen: runs of rows that hold dark
// pixels, with light rows between them. Runs much lower than the tallest
// (a comma's tail below its line) are no lines of their own. A line cut off
// by the rectangle's bottom edge makes it -1.
inline int TextLinesIn(int x, int y, int w, int h) {
    const auto pixels = ScreenPixels(x, y, w, h);
    std::vector<int> runs;  // heights of the runs of dark rows, top to bottom
    bool inRun = false;
    for (int row = 0; row < h; ++row) {
        bool dark = false;
        for (int col = 0; col < w && !dark; ++col) {
            const unsigned long p = pixels[static_cast<std::size_t>(row * w + col)];
            dark = ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
        }
        if (dark && !inRun) runs.push_back(0);
        if (dark) ++runs.back();
        inRun = dark;
    }
    if (inRun) return -1;
    const int tallest = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [tallest](int run) { return run * 5 >= tallest * 2; }));
}

// A rectangle of the client area (clientWidth x clientHeight at 100 %), on
// the screen at the given scale. The client area sits centred across the X
// window and at its bottom, inside whatever frame the build draws.
inline ScreenArea ClientRectangle(const std::string& window, double scale, int clientWidth, int clientHeight,
                                  ScreenArea within) {
    const auto at = Geometry(window);
    const auto s = [scale](int length) { return static_cast<int>(length * scale + 0.5); };
    const int frame = (at.at("WIDTH") - s(clientWidth)) / 2;
    const int clientX = at.at("X") + frame, clientY = at.at("Y") + at.at("HEIGHT") - s(clientHeight) - frame;
    return {clientX + s(within.left), clientY + s(within.top), s(within.width), s(within.height)};
}

// An area less a margin all round.
inline ScreenArea Inside(ScreenArea area, int margin) {
    return {area.left + margin, area.top + margin, area.width - 2 * margin, area.height - 2 * margin};
}

// The memo's text area, within its frame.
inline ScreenArea MemoTextArea(const std::string& window, double scale, int clientWidth, int clientHeight) {
    return Inside(ClientRectangle(window, scale, clientWidth, clientHeight, {8, 8, 225, 97}),
                  static_cast<int>(3 * scale + 0.5));
}

// The lines of text inside the memo.
inline int MemoLines(const std::string& window, double scale, int clientWidth, int clientHeight) {
    const ScreenArea area = MemoTextArea(window, scale, clientWidth, clientHeight);
    return TextLinesIn(area.left, area.top, area.width, area.height);
}

// The lines of the memo counted at their starts only, a strip down its left
// edge two letters wide: an accent over a capital (À, Ú) can close the light
// rows between two lines further along, never at their first letters in the
// translations. A line cut by wrapping still starts a line of its own here.
inline int MemoLineStarts(const std::string& window, double scale, int clientWidth, int clientHeight) {
    const ScreenArea area = MemoTextArea(window, scale, clientWidth, clientHeight);
    return TextLinesIn(area.left, area.top, static_cast<int>(12 * scale + 0.5), area.height);
}

// Button `number` (1 to 3), frame included, from the form's layout.
inline ScreenArea ButtonArea(const std::string& window, double scale, int clientWidth, int clientHeight, int number) {
    return ClientRectangle(window, scale, clientWidth, clientHeight, {8, 112 + 32 * (number - 1), 225, 25});
}

// Where a run of pixels is a dotted line, as a focus rectangle's side is
// drawn: dark and light strictly by turns from its first dark pixel to its
// last, at least `least` long. A caption's letters never alternate so over
// such a length: a stem is dark in a row, a bowl in a column.
inline bool IsDottedLine(const std::vector<bool>& dark, std::size_t least, std::size_t& first, std::size_t& last) {
    const auto begin = std::find(dark.begin(), dark.end(), true);
    if (begin == dark.end()) return false;
    first = static_cast<std::size_t>(begin - dark.begin());
    last = static_cast<std::size_t>(std::find(dark.rbegin(), dark.rend(), true).base() - dark.begin()) - 1;
    if (last - first + 1 < least) return false;
    for (std::size_t i = first; i <= last; ++i) {
        if (dark[i] != ((i - first) % 2 == 0)) return false;
    }
    return true;
}

// How far the caption of button `number` (1 to 3) keeps from the nearer of
// the button's sides, in pixels inside its frame: dark columns at the edges
// (0) mean a caption too wide for its button. -1 when no caption shows.
// The area read starts past the frame and where the classic look draws the
// dotted focus rectangle. Wine 10 draws that rectangle further in, on com1's
// button at start, where its top and bottom sides would read as a caption
// from edge to edge: a one-pixel dotted line is no caption, so a row that is
// one across at least half the area is left out, and so are the columns of
// its ends and any column dotted over the area's whole height (the
// rectangle's sides). Everything else is read as before: a caption that
// crosses such a line breaks its dots and still counts whole, and where no
// rectangle is drawn (Wine 8, FLTK) nothing is left out.
// (CaptionClearanceIn reads the pixels of that area, row by row.)
inline int CaptionClearanceIn(const std::vector<unsigned long>& pixels, std::size_t width, std::size_t height) {
    const auto dark = [&](std::size_t row, std::size_t col) {
        const unsigned long p = pixels[row * width + col];
        return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
    };
    std::vector<bool> dottedRow(height, false), dottedColumn(width, false);
    for (std::size_t row = 0; row < height; ++row) {
        std::vector<bool> line(width);
        for (std::size_t col = 0; col < width; ++col) line[col] = dark(row, col);
        std::size_t first = 0, last = 0;
        if (IsDottedLine(line, width / 2, first, last)) {
            dottedRow[row] = true;
            dottedColumn[first] = dottedColumn[last] = true;
        }
    }
    for (std::size_t col = 0; col < width; ++col) {
        std::vector<bool> line(height);
        for (std::size_t row = 0; row < height; ++row) line[row] = dark(row, col);
        std::size_t first = 0, last = 0;
        if (IsDottedLine(line, height - 1, first, last)) dottedColumn[col] = true;
    }
    int first = -1, last = -1;
    for (std::size_t col = 0; col < width; ++col) {
        if (dottedColumn[col]) continue;
        for (std::size_t row = 0; row < height; ++row) {
            if (!dottedRow[row] && dark(row, col)) {
                if (first < 0) first = static_cast<int>(col);
                last = static_cast<int>(col);
                break;
            }
        }
    }
    return first < 0 ? -1 : std::min(first, static_cast<int>(width) - 1 - last);
}

inline int CaptionClearance(const std::string& window, double scale, int clientWidth, int clientHeight, int number) {
    const ScreenArea button = Inside(ButtonArea(window, scale, clientWidth, clientHeight, number),
                                     static_cast<int>(5 * scale + 0.5));
    const auto pixels = ScreenPixels(button.left, button.top, button.width, button.height);
    if (pixels.size() != static_cast<std::size_t>(button.width) * static_cast<std::size_t>(button.height)) {
        throw std::runtime_error("cannot read com" + std::to_string(number) + "'s button off the screen");
    }
    return CaptionClearanceIn(pixels, static_cast<std::size_t>(button.width), static_cast<std::size_t>(button.height));
}

// The window's area of the screen as a PPM picture in the working folder,
// named after the running case, for a case that fails on what it saw;
// returns the file's path.
inline std::string SaveTheWindowArea(const std::map<std::string, int>& at) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test == nullptr ? "screen" : std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    char folder[4096];
    const std::string path =
        std::string(getcwd(folder, sizeof folder) == nullptr ? "." : folder) + "/" + name + ".failed.ppm";
    const int width = at.at("WIDTH"), height = at.at("HEIGHT");
    const auto pixels = ScreenPixels(at.at("X"), at.at("Y"), width, height);
    std::ofstream picture(path, std::ios::binary);
    picture << "P6\n" << width << " " << height << "\n255\n";
    for (const unsigned long pixel : pixels) {
        for (const int shift : {16, 8, 0}) picture.put(static_cast<char>((pixel >> shift) & 0xFF));
    }
    return path;
}

// Every button's caption shows whole, clear of the button's sides, once the
// window has painted them: on a busy machine a window just mapped may still
// be drawing, and a caption too wide stays too wide however long it is given.
inline void ExpectCaptionsInsideTheirButtons(const std::string& window, double scale, int clientWidth,
                                             int clientHeight) {
    const int least = static_cast<int>(2 * scale);
    int clearance[3] = {};
    const auto clear = [&] {
        bool all = true;
        for (int number = 1; number <= 3; ++number) {
            clearance[number - 1] = CaptionClearance(window, scale, clientWidth, clientHeight, number);
            all = all && clearance[number - 1] >= least;
        }
        return all;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool allClear = clear();
    while (!allClear && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        allClear = clear();
    }
    for (int number = 1; number <= 3; ++number) {
        EXPECT_GE(clearance[number - 1], least)
            << "the caption of com" << number << "'s button runs to its sides or does not show";
    }
    if (!allClear) {
        const auto at = Geometry(window);
        ADD_FAILURE() << "the window at " << at.at("X") << "," << at.at("Y") << ", " << at.at("WIDTH") << "x"
                      << at.at("HEIGHT") << "; as it showed: " << SaveTheWindowArea(at);
    }
}

// The memo's lines once the window has painted them: a window just mapped
// may not have drawn all of it yet.
inline int PaintedMemoLines(const std::string& window, double scale, int clientWidth, int clientHeight) {
    int lines = MemoLines(window, scale, clientWidth, clientHeight);
    for (int i = 0; i < 100 && lines != 7; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lines = MemoLines(window, scale, clientWidth, clientHeight);
    }
    return lines;
}

// The title of the box that shows a run going on.
inline const char* const kProgressTitle = "Erasing Port 0";

// Whether the screen shows something other than `before` in the rectangle.
inline bool WaitForChangedPixels(int x, int y, int w, int h, const std::vector<unsigned long>& before, bool changed,
                                 std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while ((ScreenPixels(x, y, w, h) != before) != changed) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The 57 bytes, their pauses judged from the first byte at the far end (so a
// late read cannot fail it), as in the button's run above.
inline void ExpectTheWholeSequenceAt(PseudoTerminal& far) {
    const auto arrivals = far.WaitForBytes(57, 15s);
    ByteString received;
    for (const auto& a : arrivals) received.push_back(a.byte);
    EXPECT_EQ(received, ExpectedWire());
    if (arrivals.size() != 57u) return;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i].at - arrivals.front().at, PausesBeforeByte(i) - kFirstReadMargin)
            << "byte " << i << " came early";
    }
}

// Centre of each button within the client area, from the form's layout.
constexpr int kButtonX = 8 + 225 / 2;
constexpr int kButtonY[] = {112 + 25 / 2, 144 + 25 / 2, 176 + 25 / 2};

// Whether a program runs, or how it ended: a crash at start and a start that
// never came read differently.
inline std::string HowItStands(ChildProcess& program) {
    if (program.Running()) return "runs";
    const std::optional<int> status = program.ExitStatus(std::chrono::milliseconds(0));
    return status ? "has ended with status " + std::to_string(*status) : std::string("was ended by a signal");
}

template <class Program>
class EraseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X server (the test command runs one)";
        const std::string ports[3] = {com1_.Path(), com2_.Path(), kMissingDevice};
        ClearTheScreenForTheNextProgram();
        program_ = Program::Start(ports);
        WaitForTheMainWindow();
    }

    void WaitForTheMainWindow() {
        const auto window = WaitForWindow("Tavrel", 30s);
        ASSERT_TRUE(window) << "the main window did not appear; the program " << HowItStands(*program_)
                            << "; on screen:\n"
                            << testing::Run("xwininfo -root -tree | grep -v '(has no name)'");
        window_ = *window;
        // Mapped is not yet ready: a click or a key before the window has
        // drawn itself may reach a program not yet listening.
        ASSERT_TRUE(WaitUntilPainted(window_, 10s)) << "the main window never drew itself";
    }

    // The program started again with one more serial port present, wired to
    // `other`; skips the test where this machine cannot give it one.
    void RestartWithAnotherPort(const std::string& other) {
        const std::string ports[3] = {com1_.Path(), com2_.Path(), kMissingDevice};
        program_.reset();  // the X server may give the next window the same id
        ASSERT_TRUE(WaitForNoWindow("Tavrel", 10s));
        program_ = Program::StartWithAnotherPort(ports, other);
        if (!program_) GTEST_SKIP() << "this machine cannot give the program a port of the test's own";
        WaitForTheMainWindow();
    }

    // Whether the test is to stop here: skipped, or a fatal failure in a helper.
    bool Stopped() const { return ::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure(); }

    void ClickButton(int number) {
        ClickAt(window_, Program::kClientX + kButtonX, Program::kClientY + kButtonY[number - 1]);
    }

    PseudoTerminal com1_, com2_;
    std::unique_ptr<ChildProcess> program_;
    std::string window_;
};

TYPED_TEST_SUITE_P(EraseEndToEnd);

TYPED_TEST_P(EraseEndToEnd, OpensCentredAtItsDesignedSize) {
    const auto geometry = Geometry(this->window_);
    const auto [screenW, screenH] = ScreenSize();
    EXPECT_EQ(geometry.at("WIDTH"), TypeParam::kWindowWidth);
    EXPECT_EQ(geometry.at("HEIGHT"), TypeParam::kWindowHeight);
    EXPECT_NEAR(geometry.at("X"), (screenW - TypeParam::kWindowWidth) / 2, 1);
    EXPECT_NEAR(geometry.at("Y"), (screenH - TypeParam::kWindowHeight) / 2, 1);
    EXPECT_EQ(PaintedMemoLines(this->window_, 1.0, TypeParam::kClientWidth, TypeParam::kClientHeight), 7)
        << "every line of the instructions shows whole";
    ExpectCaptionsInsideTheirButtons(this->window_, 1.0, TypeParam::kClientWidth, TypeParam::kClientHeight);
}

TYPED_TEST_P(EraseEndToEnd, Button2ErasesOnCom2OnlyThenShowsFinishAndReleasesThePort) {
    using Clock = std::chrono::steady_clock;
    this->ClickButton(2);

    // Watched from the click on, so that a box coming up early is seen early.
    std::optional<std::string> finish;
    Clock::time_point finishSeenAt;
    const auto deadline = Clock::now() + 30s;
    while (!finish && Clock::now() < deadline) {
        const auto ids = WindowsTitled("Finish");
        if (!ids.empty()) {
            finish = ids.front();
            finishSeenAt = Clock::now();
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(finish) << "no Finish box";

    const ByteString expected = ExpectedWire();
    const auto arrivals = this->com2_.WaitForBytes(expected.size(), 1s);
    ByteString received;
    for (const auto& a : arrivals) received.push_back(a.byte);
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(this->com1_.Arrivals().empty()) << "Button2 must not touch com1";
    ASSERT_EQ(arrivals.size(), 57u);
    // The far end reads a byte when its thread gets to run, which on a busy
    // machine may be late; the gap after a late byte then looks short though
    // the sender paused in full. So each byte is judged by its time since the
    // first against all the pauses the schedule puts before it, which no late
    // read can shorten by more than the first byte's own delay: the margin.
    // A pause left out still shows; the exact pauses are timed where the bytes
    // are sent (the pty tests).
    const auto first = arrivals.front().at;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i].at - first, PausesBeforeByte(i) - kFirstReadMargin) << "byte " << i << " came early";
    }
    EXPECT_GE(finishSeenAt - first, PausesBeforeByte(56) + 4000ms - kFirstReadMargin)
        << "the notice came before the last pause was over";
    EXPECT_TRUE(HeldByAnotherProcess(this->com2_.Path())) << "the port must stay open while the notice is up";

    PressKey(*finish, "Return");
    EXPECT_TRUE(WaitForNoWindow("Finish", 5s));
    EXPECT_TRUE(WaitUntilReleased(this->com2_.Path())) << "port still held after the notice";
    EXPECT_TRUE(this->program_->Running());
}

TYPED_TEST_P(EraseEndToEnd, DuringARunTheProgressBoxIsUpTheWindowRepaintsAndOtherButtonsStartNothing) {
    this->ClickButton(2);
    const auto box = WaitForWindow(kProgressTitle, 10s);
    ASSERT_TRUE(box) << "no progress box";
    const auto boxAt = Geometry(*box), main = Geometry(this->window_);
    EXPECT_NEAR(boxAt.at("X") + boxAt.at("WIDTH") / 2, main.at("X") + main.at("WIDTH") / 2, 2);
    EXPECT_NEAR(boxAt.at("Y") + boxAt.at("HEIGHT") / 2, main.at("Y") + main.at("HEIGHT") / 2, 2);
    ASSERT_GE(this->com2_.WaitForBytes(2, 5s).size(), 2u);

    // The strip of the main window above the box: covered by another window,
    // then uncovered, it must be painted again while the bytes go out.
    const int x = main.at("X"), y = main.at("Y"), w = main.at("WIDTH");
    const int h = std::min(30, boxAt.at("Y") - y);
    ASSERT_GT(h, 10);
    const auto painted = ScreenPixels(x, y, w, h);
    {
        const CoveringWindow cover(x, y, w, h);
        ASSERT_NE(ScreenPixels(x, y, w, h), painted) << "the cover did not show";
    }
    bool repainted = false;
    for (int i = 0; i < 100 && !repainted; ++i) {
        std::this_thread::sleep_for(10ms);
        repainted = ScreenPixels(x, y, w, h) == painted;
    }
    EXPECT_TRUE(repainted) << "the main window was not repainted during the run";
    EXPECT_LT(this->com2_.Arrivals().size(), 26u) << "the run was over before the window was checked";

    // Button3 lies below the box: a click on it must start nothing (its port
    // does not exist, so a run would show the error box at once).
    this->ClickButton(3);
    EXPECT_FALSE(WaitForWindow("tavrel", 500ms)) << "a second run started";

    const auto finish = WaitForWindow("Finish", 15s);
    ASSERT_TRUE(finish);
    EXPECT_TRUE(WindowsTitled(kProgressTitle).empty()) << "the progress box must be gone with the notice";
    PressKey(*finish, "Return");
    EXPECT_TRUE(WaitUntilReleased(this->com2_.Path()));
    EXPECT_EQ(this->com2_.ArrivalsSoFar().size(), 57u);
    EXPECT_TRUE(this->com1_.Arrivals().empty());
}

TYPED_TEST_P(EraseEndToEnd, CancelStopsTheBytesFreesThePortAndSaysSo) {
    this->ClickButton(1);
    const auto box = WaitForWindow(kProgressTitle, 10s);
    ASSERT_TRUE(box) << "no progress box";
    ASSERT_GE(this->com1_.WaitForBytes(3, 5s).size(), 3u);
    PressKey(*box, "Escape");

    const auto cancelled = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(cancelled) << "the owner was not told of the cancel";
    EXPECT_TRUE(WaitForNoWindow(kProgressTitle, 1s));
    EXPECT_TRUE(WaitUntilReleased(this->com1_.Path())) << "the port must be free once the run is cancelled";
    const std::size_t sent = this->com1_.ArrivalsSoFar().size();
    EXPECT_LT(sent, 26u);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(this->com1_.ArrivalsSoFar().size(), sent) << "bytes left after the cancel";

    PressKey(*cancelled, "Return");
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s));
    EXPECT_TRUE(WindowsTitled("Finish").empty());
    EXPECT_TRUE(this->program_->Running());
}

TYPED_TEST_P(EraseEndToEnd, ALineThatStopsTakingDataEndsTheRunWithTheErrorBox) {
    this->ClickButton(2);
    ASSERT_TRUE(WaitForWindow(kProgressTitle, 10s));
    ASSERT_GE(this->com2_.WaitForBytes(3, 5s).size(), 3u);
    this->com2_.StopOutput();
    const auto error = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(error) << "no error box for the stalled line";
    EXPECT_TRUE(WindowsTitled(kProgressTitle).empty());
    EXPECT_TRUE(WindowsTitled("Finish").empty());
    PressKey(*error, "Return");
    EXPECT_TRUE(WaitUntilReleased(this->com2_.Path())) << "the port must be released after the write error";
    EXPECT_TRUE(this->program_->Running());
}

TYPED_TEST_P(EraseEndToEnd, ReturnAndEscapeInTheMainWindowStartNothing) {
    for (const char* key : {"Return", "Escape", "KP_Enter"}) PressKey(this->window_, key);
    EXPECT_FALSE(WaitForWindow(kProgressTitle, 1s));
    EXPECT_TRUE(WindowsTitled("tavrel").empty());
    EXPECT_TRUE(this->com1_.Arrivals().empty());
    EXPECT_TRUE(this->com2_.Arrivals().empty());
    EXPECT_TRUE(this->program_->Running());
    EXPECT_EQ(WindowsTitled("Tavrel").size(), 1u);
}

TYPED_TEST_P(EraseEndToEnd, KeysThatDismissABoxStartNoFurtherRun) {
    // Return held for a second on "Finish": the box goes, nothing else starts.
    this->ClickButton(2);
    const auto finish = WaitForWindow("Finish", 15s);
    ASSERT_TRUE(finish);
    Run("xdotool windowfocus --sync " + *finish + " keydown Return sleep 1 keyup Return");
    EXPECT_TRUE(WaitForNoWindow("Finish", 2s));
    EXPECT_FALSE(WaitForWindow(kProgressTitle, 1s)) << "a held Return started another run";
    EXPECT_EQ(this->com2_.ArrivalsSoFar().size(), 57u);

    // Space pressed twice 150 ms apart on an error box: the first dismisses
    // it, the second must not press a button.
    this->ClickButton(3);
    const auto error = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(error);
    Run("xdotool windowfocus --sync " + *error + " key --delay 150 space space");
    EXPECT_TRUE(WaitForNoWindow("tavrel", 2s));
    EXPECT_FALSE(WaitForWindow("tavrel", 1s)) << "the second Space started another run";
    EXPECT_FALSE(WaitForWindow(kProgressTitle, 500ms));
    EXPECT_TRUE(this->com1_.Arrivals().empty());
    EXPECT_EQ(this->com2_.ArrivalsSoFar().size(), 57u);
}

TYPED_TEST_P(EraseEndToEnd, UnusablePortShowsTheErrorBoxEveryTimeAndTheProgramGoesOn) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        this->ClickButton(3);
        // Titled with the program's title, which comes from its file name.
        const auto box = WaitForWindow("tavrel", 10s);
        ASSERT_TRUE(box) << "no error box on attempt " << attempt;
        const auto geometry = Geometry(*box), main = Geometry(this->window_);
        EXPECT_NEAR(geometry.at("X") + geometry.at("WIDTH") / 2, main.at("X") + main.at("WIDTH") / 2, 2);
        // Under the first line, the explanation: why, and what to do.
        EXPECT_GE(geometry.at("HEIGHT"), TypeParam::kExplainedErrorBoxHeight) << "the error box carries no explanation";
        PressKey(*box, "Return");
        ASSERT_TRUE(WaitForNoWindow("tavrel", 5s));
    }
    EXPECT_TRUE(this->com1_.Arrivals().empty());
    EXPECT_TRUE(this->com2_.Arrivals().empty());
    EXPECT_TRUE(this->program_->Running());
    EXPECT_EQ(WindowsTitled("Tavrel").size(), 1u);
}

TYPED_TEST_P(EraseEndToEnd, AMouseStartedRunEndedInAnyBoxLeavesASecondSpaceNothingToPress) {
    const struct {
        const char* end;
        int button;
        bool cancel;
        const char* title;
    } ends[] = {
        {"the error box", 3, false, "tavrel"},
        {"the cancel notice", 1, true, "tavrel"},
        {"Finish", 2, false, "Finish"},
    };
    for (const auto& e : ends) {
        this->ClickButton(e.button);
        if (e.cancel) {
            const auto box = WaitForWindow(kProgressTitle, 10s);
            ASSERT_TRUE(box) << e.end;
            ASSERT_GE(this->com1_.WaitForBytes(2, 5s).size(), 2u);
            PressKey(*box, "Escape");
        }
        const auto ended = WaitForWindow(e.title, 15s);
        ASSERT_TRUE(ended) << e.end;
        PressKey(*ended, "space");
        ASSERT_TRUE(WaitForNoWindow(e.title, 5s)) << "Space did not dismiss " << e.end;
        ASSERT_TRUE(WaitUntilReleased(e.button == 1 ? this->com1_.Path() : this->com2_.Path()));
        const std::size_t sent1 = this->com1_.ArrivalsSoFar().size(), sent2 = this->com2_.ArrivalsSoFar().size();

        // Space once more, a moment later, on the window the box gave the
        // keyboard back to.
        std::this_thread::sleep_for(300ms);
        PressKey(this->window_, "space");
        EXPECT_FALSE(WaitForWindow(kProgressTitle, 1s)) << "a second Space after " << e.end << " started a run";
        EXPECT_TRUE(WindowsTitled("tavrel").empty()) << "a second Space after " << e.end << " started a run";
        EXPECT_EQ(this->com1_.ArrivalsSoFar().size(), sent1) << e.end;
        EXPECT_EQ(this->com2_.ArrivalsSoFar().size(), sent2) << e.end;
    }
    EXPECT_EQ(this->com2_.ArrivalsSoFar().size(), 57u);
}

TYPED_TEST_P(EraseEndToEnd, AKeyboardOnlyOwnerCanAlwaysTabBackToTheButtons) {
    PressKey(this->window_, "space");  // com1 has the focus at start
    const auto box = WaitForWindow(kProgressTitle, 10s);
    ASSERT_TRUE(box) << "Space on com1 started no run";
    ASSERT_GE(this->com1_.WaitForBytes(2, 5s).size(), 2u);
    PressKey(*box, "Escape");
    const auto notice = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(notice) << "no cancel notice";
    PressKey(*notice, "Return");
    ASSERT_TRUE(WaitForNoWindow("tavrel", 5s));
    ASSERT_TRUE(WaitUntilReleased(this->com1_.Path()));
    const std::size_t sent = this->com1_.ArrivalsSoFar().size();

    PressKey(this->window_, "Tab");
    PressKey(this->window_, "space");
    const auto again = WaitForWindow(kProgressTitle, 5s);
    ASSERT_TRUE(again) << "Tab did not bring the focus back to com1";
    EXPECT_GT(this->com1_.WaitForBytes(sent + 1, 5s).size(), sent) << "the run after Tab is not on com1";
    PressKey(*again, "Escape");
    const auto second = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(second);
    PressKey(*second, "Return");
    EXPECT_TRUE(WaitUntilReleased(this->com1_.Path()));
    EXPECT_TRUE(this->com2_.Arrivals().empty());
}

TYPED_TEST_P(EraseEndToEnd, ClosingAfterTheLastPacketAsksNothingAndEndsOnceThePortIsReleased) {
    this->ClickButton(2);
    ASSERT_EQ(this->com2_.WaitForBytes(57, 15s).size(), 57u);
    AskToClose(this->window_);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(0)) << "the close after the last packet was lost";
    EXPECT_TRUE(WindowsTitled("Finish").empty());
    EXPECT_TRUE(WaitUntilReleased(this->com2_.Path()));
}

// The box must go with the window: nothing here answers it.
TYPED_TEST_P(EraseEndToEnd, AWindowClosedWithAnErrorBoxUpEndsTheProgramAndTheBoxGoesWithIt) {
    this->ClickButton(3);
    const auto error = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(error) << "no error box";
    AskToClose(this->window_);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(0)) << "the close was lost, or the box outlived it";
}

TYPED_TEST_P(EraseEndToEnd, ACloseDuringTheFinishNoticeClosesItAndEnds) {
    this->ClickButton(2);
    const auto finish = WaitForWindow("Finish", 30s);
    ASSERT_TRUE(finish) << "the run showed no notice";
    AskToClose(this->window_);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(0)) << "a close during the notice did not end it";
    EXPECT_TRUE(WaitUntilReleased(this->com2_.Path()));
}

// The close question: Tab then Return answers No, whatever the default; a
// second close while it is up asks nothing more; Alt and F10 and the
// question leave the progress box counting on top.
TYPED_TEST_P(EraseEndToEnd, TheCloseQuestionIsAskedOnceAnsweredByTheFocusedButtonAndNeverStopsTheProgressBox) {
    this->ClickButton(2);
    const auto box = WaitForWindow(kProgressTitle, 10s);
    ASSERT_TRUE(box) << "no progress box";
    ASSERT_GE(this->com2_.WaitForBytes(1, 5s).size(), 1u);
    const auto place = Geometry(*box);
    const auto boxStillCounts = [&] {
        const auto before = ScreenPixels(place.at("X"), place.at("Y"), place.at("WIDTH"), place.at("HEIGHT"));
        return WaitForChangedPixels(place.at("X"), place.at("Y"), place.at("WIDTH"), place.at("HEIGHT"), before, true,
                                    3s);
    };
    PressKey(this->window_, "alt");
    PressKey(this->window_, "F10");
    EXPECT_TRUE(boxStillCounts()) << "after Alt and F10";

    AskToClose(this->window_);
    const auto question = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(question) << "a close during the run asked nothing";
    // A dialog still being made can lose the Tab, and Return would then
    // answer its default, Yes.
    ASSERT_TRUE(WaitUntilPainted(*question, 5s)) << "the question never drew itself";
    Run("xdotool windowfocus --sync " + *question + " key Tab Return");
    ASSERT_TRUE(WaitForNoWindow("tavrel", 5s)) << "Tab then Return left the question up";
    EXPECT_TRUE(boxStillCounts()) << "after the question, the progress box fell behind or stopped";

    // Asked again, and closed again while it is up: never a second question.
    // Only well before the last packet (byte 53), after which a close asks
    // nothing; a late read at the far end only makes this likelier to run.
    // Not where the desktop hands that close to the question itself (Wine).
    if (!TypeParam::kACloseOverABoxAnswersIt && this->com2_.ArrivalsSoFar().size() < 30) {
        AskToClose(this->window_);
        const auto again = WaitForWindow("tavrel", 5s);
        ASSERT_TRUE(again) << "a second close during the run asked nothing";
        AskToClose(this->window_);
        bool stacked = false;
        for (const auto end = std::chrono::steady_clock::now() + 1s;
             !stacked && std::chrono::steady_clock::now() < end;) {
            stacked = WindowsTitled("tavrel").size() > 1;
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_FALSE(stacked) << "a second close stacked a second question";
        PressKey(*again, "Escape");
        ASSERT_TRUE(WaitForNoWindow("tavrel", 5s)) << "Escape left the question up";
    }

    const auto finish = WaitForWindow("Finish", 30s);
    ASSERT_TRUE(finish) << "No stopped the run";
    ExpectTheWholeSequenceAt(this->com2_);
    PressKey(*finish, "Return");
    EXPECT_TRUE(WaitUntilReleased(this->com2_.Path()));
    EXPECT_TRUE(this->program_->Running());
}

// Asked before the last packet and left open: once all 57 bytes are out the
// question is asked anew, in the words for a whole sequence, and its yes
// closes at once, without the notice.
TYPED_TEST_P(EraseEndToEnd, AQuestionLeftOpenAcrossTheLastPacketFollowsTheRunAndItsYesClosesAtOnce) {
    this->ClickButton(2);
    ASSERT_GE(this->com2_.WaitForBytes(2, 10s).size(), 2u);
    AskToClose(this->window_);
    const auto first = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(first) << "a close during the run asked nothing";
    ExpectTheWholeSequenceAt(this->com2_);
    std::optional<std::string> second;
    for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        const auto up = WindowsTitled("tavrel");
        if (up.size() == 1 && up.front() != *first) second = up.front();
        if (second) break;
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(second) << "the question asked before the last packet stayed as it was";
    // No has the focus now: Shift+Tab to Yes.
    Run("xdotool windowfocus --sync " + *second + " key shift+Tab Return");
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(0)) << "Yes did not close the program";
    EXPECT_TRUE(WindowsTitled("Finish").empty());
    EXPECT_TRUE(WaitUntilReleased(this->com2_.Path()));
}

// A serial port present beyond com1..com3, wired to a pseudo-terminal: the
// port menu of com1 reaches it (Down from no line selected goes to the
// first, so its line's number of Downs), and Escape on the open menu starts
// nothing; a middle click presses nothing. From the error
// box of a port with nothing behind it, the first port offered is one Tab
// and one Return away (OK has the focus, and Return presses the focused
// button).
TYPED_TEST_P(EraseEndToEnd, ThePortMenuAndTheErrorBoxReachAPortBeyondTheButtons) {
    PseudoTerminal other;
    this->RestartWithAnotherPort(other.Path());
    if (this->Stopped()) return;

    const auto geometry = Geometry(this->window_);
    const int x = geometry.at("X") + TypeParam::kClientX + kButtonX;
    const int y = geometry.at("Y") + TypeParam::kClientY + kButtonY[0];
    // A middle click presses nothing.
    Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 2");
    EXPECT_FALSE(WaitForWindow(kProgressTitle, 1s)) << "a middle click started a run";
    EXPECT_TRUE(this->com1_.ArrivalsSoFar().empty());

    // Where the menu comes up: at the pointer, over the button's label, clear
    // of its focus frame and of where a tooltip would show.
    std::this_thread::sleep_for(300ms);
    const auto before = ScreenPixels(x + 4, y + 1, 60, 6);
    // Open once its pixels show and, where menus take the keyboard, once it
    // holds it: keys sent before then would go to the button under it.
    const auto openMenu = [&] {
        Run("xdotool click 3");
        return WaitForChangedPixels(x + 4, y + 1, 60, 6, before, true, 5s) &&
               (!TypeParam::kMenusTakeTheKeyboard || WaitForKeyboardGrab(5s));
    };

    ASSERT_TRUE(openMenu()) << "a right-click on com1 opened no menu";
    Run("xdotool key Escape");
    EXPECT_TRUE(WaitForChangedPixels(x + 4, y + 1, 60, 6, before, false, 5s)) << "Escape left the menu open";
    EXPECT_FALSE(WaitForWindow(kProgressTitle, 1s)) << "Escape on the menu started a run";
    EXPECT_TRUE(WindowsTitled("tavrel").empty());

    ASSERT_TRUE(openMenu()) << "a right-click on com1 opened no menu the second time";
    for (int line = 0; line < TypeParam::kOtherPortMenuLine; ++line) Run("xdotool key Down");
    Run("xdotool key Return");
    const auto finish = WaitForWindow("Finish", 30s);
    ASSERT_TRUE(finish) << "choosing the other port ran nothing to its end";
    ExpectTheWholeSequenceAt(other);
    EXPECT_TRUE(this->com1_.Arrivals().empty()) << "the menu's run must not touch com1";
    EXPECT_TRUE(this->com2_.Arrivals().empty());
    PressKey(*finish, "Return");
    ASSERT_TRUE(WaitForNoWindow("Finish", 5s));

    // com3 has nothing behind it: its error box offers the ports present.
    PseudoTerminal& offered = TypeParam::kFirstOfferedIsTheOtherPort ? other : this->com1_;
    const std::size_t before1 = this->com1_.ArrivalsSoFar().size(), beforeOther = other.ArrivalsSoFar().size();
    this->ClickButton(3);
    const auto error = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(error) << "no error box for com3";
    Run("xdotool windowfocus --sync " + *error + " key Tab Return");
    const auto second = WaitForWindow("Finish", 30s);
    ASSERT_TRUE(second) << "the port offered in the error box ran nothing to its end";
    const std::size_t base = &offered == &other ? beforeOther : before1;
    EXPECT_EQ(offered.WaitForBytes(base + 57, 5s).size(), base + 57) << "the run was not on the port offered";
    EXPECT_TRUE(this->com2_.Arrivals().empty());
    PressKey(*second, "Return");
    EXPECT_TRUE(WaitForNoWindow("Finish", 5s));
}

// With another port present: a close over the error box that offers it ends
// the program, and nothing is erased; with the port menu open too, where the
// build can close its window over an open menu.
TYPED_TEST_P(EraseEndToEnd, ClosingTheWindowOverTheOfferBoxOrTheMenuEndsWithNothingStarted) {
    PseudoTerminal other;
    this->RestartWithAnotherPort(other.Path());
    if (this->Stopped()) return;
    this->ClickButton(3);
    const auto offer = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(offer) << "no error box for com3";
    AskToClose(this->window_);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(0)) << "the close over the offer box was lost";
    EXPECT_TRUE(WindowsTitled("tavrel").empty());

    if (!TypeParam::kClosesOverAnOpenMenu) return;
    this->RestartWithAnotherPort(other.Path());
    if (this->Stopped()) return;
    const auto geometry = Geometry(this->window_);
    const int x = geometry.at("X") + TypeParam::kClientX + kButtonX;
    const int y = geometry.at("Y") + TypeParam::kClientY + kButtonY[0];
    const auto before = ScreenPixels(x + 4, y + 1, 60, 6);
    Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 3");
    ASSERT_TRUE(WaitForChangedPixels(x + 4, y + 1, 60, 6, before, true, 5s)) << "a right-click opened no menu";
    ASSERT_TRUE(WaitForKeyboardGrab(5s)) << "the menu never took the keyboard";
    AskToClose(this->window_);
    EXPECT_EQ(this->program_->ExitStatus(10s), std::optional<int>(0)) << "the close over the menu was lost";
    // Whatever a key meant for the menu would now choose, nothing runs.
    for (int line = 0; line < TypeParam::kOtherPortMenuLine; ++line) Run("xdotool key Down");
    Run("xdotool key Return");
    EXPECT_FALSE(WaitForWindow(kProgressTitle, 1s));
    EXPECT_TRUE(other.ArrivalsSoFar().empty()) << "the menu outlived the program's window and erased";
    EXPECT_TRUE(this->com1_.ArrivalsSoFar().empty());
}

// The keys the README promises after a box, with the focus on the window
// itself: Tab reaches com1, an arrow moves on from there, and Up from the
// window itself reaches the last button.
TYPED_TEST_P(EraseEndToEnd, AfterABoxTabThenDownThenSpaceErasesOnCom2AndUpFromTheWindowReachesCom3) {
    this->ClickButton(3);
    const auto error = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(error) << "no error box for com3";
    PressKey(*error, "Return");
    ASSERT_TRUE(WaitForNoWindow("tavrel", 5s));

    testing::Run("xdotool windowfocus --sync " + this->window_ + " key Tab Down space");
    const auto box = WaitForWindow(kProgressTitle, 5s);
    ASSERT_TRUE(box) << "Tab, Down, Space started no run";
    EXPECT_GE(this->com2_.WaitForBytes(2, 5s).size(), 2u) << "the run is not on com2";
    EXPECT_TRUE(this->com1_.ArrivalsSoFar().empty()) << "Down did not move the focus from com1";
    PressKey(*box, "Escape");
    const auto cancelled = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(cancelled) << "no cancel notice";
    PressKey(*cancelled, "Return");
    ASSERT_TRUE(WaitForNoWindow("tavrel", 5s));
    ASSERT_TRUE(WaitUntilReleased(this->com2_.Path()));

    // com3 has nothing behind it: its error box shows that Up reached it.
    const std::size_t sent1 = this->com1_.ArrivalsSoFar().size(), sent2 = this->com2_.ArrivalsSoFar().size();
    testing::Run("xdotool windowfocus --sync " + this->window_ + " key Up space");
    const auto missing = WaitForWindow("tavrel", 5s);
    ASSERT_TRUE(missing) << "Up then Space from the window itself did not press com3";
    EXPECT_EQ(this->com1_.ArrivalsSoFar().size(), sent1);
    EXPECT_EQ(this->com2_.ArrivalsSoFar().size(), sent2);
    PressKey(*missing, "Return");
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s));
}

REGISTER_TYPED_TEST_SUITE_P(EraseEndToEnd, OpensCentredAtItsDesignedSize,
                            AfterABoxTabThenDownThenSpaceErasesOnCom2AndUpFromTheWindowReachesCom3,
                            Button2ErasesOnCom2OnlyThenShowsFinishAndReleasesThePort,
                            DuringARunTheProgressBoxIsUpTheWindowRepaintsAndOtherButtonsStartNothing,
                            CancelStopsTheBytesFreesThePortAndSaysSo, ALineThatStopsTakingDataEndsTheRunWithTheErrorBox,
                            ReturnAndEscapeInTheMainWindowStartNothing,
                            KeysThatDismissABoxStartNoFurtherRun,
                            UnusablePortShowsTheErrorBoxEveryTimeAndTheProgramGoesOn,
                            AMouseStartedRunEndedInAnyBoxLeavesASecondSpaceNothingToPress,
                            AKeyboardOnlyOwnerCanAlwaysTabBackToTheButtons,
                            ClosingAfterTheLastPacketAsksNothingAndEndsOnceThePortIsReleased,
                            AWindowClosedWithAnErrorBoxUpEndsTheProgramAndTheBoxGoesWithIt,
                            ACloseDuringTheFinishNoticeClosesItAndEnds,
                            TheCloseQuestionIsAskedOnceAnsweredByTheFocusedButtonAndNeverStopsTheProgressBox,
                            AQuestionLeftOpenAcrossTheLastPacketFollowsTheRunAndItsYesClosesAtOnce,
                            ThePortMenuAndTheErrorBoxReachAPortBeyondTheButtons,
                            ClosingTheWindowOverTheOfferBoxOrTheMenuEndsWithNothingStarted);

}  // namespace tavrel::testing
