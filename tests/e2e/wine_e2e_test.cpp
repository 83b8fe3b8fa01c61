// The Windows program under Wine. Its COM1..COM3 are mapped in the prefix's
// registry to fixed paths (see tests/wine/prepare-prefix.sh); the test points
// those paths at its pseudo-terminals.
//
// Wine does not enforce share mode 0, and a pseudo-terminal has no modem
// lines: exclusive use and DTR/RTS are not, and cannot be, tested here.
#include <cstdlib>
#include <sstream>

#include "e2e/erase_scenarios.h"
#include "e2e/language_cases.h"
#include "e2e/wine_settings.h"
#include "support/test_locales.h"

namespace tavrel::testing {
namespace {

struct WindowsProgram {
    // With unmanaged windows the X window is the whole 250 x 236 frame.
    static constexpr int kClientX = 4, kClientY = 23;
    static constexpr int kClientWidth = 242, kClientHeight = 209;
    // An error box with one line of text is 91 px high; with the
    // explanation under it, several lines more.
    static constexpr int kExplainedErrorBoxHeight = 130;
    static constexpr int kWindowWidth = 250, kWindowHeight = 236;

    // The environment adds to WINEDEBUG: LANG, say, which Wine takes for the
    // user's display language.
    static std::unique_ptr<ChildProcess> Start(const std::string ports[3],
                                               std::map<std::string, std::string> environment = {}) {
        return Launch(ports, std::move(environment));
    }

    // COM5, mapped in the prefix to a fixed path the test points at `other`.
    // com3 names COM8, which the prefix does not have: under Wine a COM port
    // mapped to a missing path opens and then fails to configure, while a
    // port that is not there at all is the "no device" case.
    static std::unique_ptr<ChildProcess> StartWithAnotherPort(const std::string ports[3], const std::string& other) {
        WireComPort(5, other);
        return Launch(ports, {{"TAVREL_COM3", "COM8"}});
    }
    // COM1 to COM4 come first (Wine maps COM4 to /dev/ttyS0 by itself).
    static constexpr int kOtherPortMenuLine = 5;
    // The error box offers COM1 to COM3, the first ports present.
    static constexpr bool kFirstOfferedIsTheOtherPort = false;
    // On Windows a click outside a popup menu only closes the menu, as the
    // platform does: no close reaches the window while it is open.
    static constexpr bool kClosesOverAnOpenMenu = false;
    // Wine hands a close of a window a box disables to the box.
    static constexpr bool kACloseOverABoxAnswersIt = true;
    static constexpr bool kMenusTakeTheKeyboard = false;

private:
    static std::unique_ptr<ChildProcess> Launch(const std::string ports[3],
                                                std::map<std::string, std::string> environment) {
        for (int n = 0; n < 3; ++n) WireComPort(n + 1, ports[n]);
        environment["WINEDEBUG"] = "-all";
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{"wine", WineSetting("TAVREL_WINDOWS_PROGRAM")}, environment);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Wine, EraseEndToEnd, WindowsProgram);

// The desktop at 192 dots per inch, as Wine's LogPixels says; only for the
// program started in this test.
class WineAtDoubleScale : public EraseEndToEnd<WindowsProgram> {
protected:
    void SetUp() override {
        UseDotsPerInch(2 * kDefaultDotsPerInch);
        EraseEndToEnd<WindowsProgram>::SetUp();
    }
    void TearDown() override { UseDotsPerInch(kDefaultDotsPerInch); }
};

TEST_F(WineAtDoubleScale, TheClientAreaIsTwiceTheSizeAndShowsEveryLineOfTheInstructions) {
    const auto geometry = Geometry(window_);
    EXPECT_GE(geometry.at("WIDTH"), 2 * WindowsProgram::kClientWidth);
    EXPECT_GE(geometry.at("HEIGHT"), 2 * WindowsProgram::kClientHeight);
    EXPECT_EQ(PaintedMemoLines(window_, 2.0, WindowsProgram::kClientWidth, WindowsProgram::kClientHeight), 7);
    ExpectCaptionsInsideTheirButtons(window_, 2.0, WindowsProgram::kClientWidth, WindowsProgram::kClientHeight);
}

// The program in each language beside English, as the user's display
// language chooses it.
class WineInLanguage : public ::testing::TestWithParam<LanguageAtScale> {
protected:
    void SetUp() override {
        ClearTheScreenForTheNextProgram();
        if (Scale() != 1) UseDotsPerInch(Scale() * kDefaultDotsPerInch);
        const std::string ports[3] = {kMissingDevice, com2_.Path(), kMissingDevice};
        const std::string locale = std::get<0>(GetParam()).locale;
        // com3 names a port the prefix does not have.
        program_ = WindowsProgram::Start(ports, InLocale(locale, {{"LC_ALL", locale}, {"TAVREL_COM3", "COM8"}}));
        const auto window = WaitForWindow("Tavrel", 60s);
        ASSERT_TRUE(window) << "the main window did not appear";
        window_ = *window;
        ASSERT_TRUE(WaitUntilPainted(window_, 10s)) << "the main window never drew itself";
    }
    void TearDown() override {
        if (Scale() != 1) UseDotsPerInch(kDefaultDotsPerInch);
    }
    int Scale() const { return std::get<1>(GetParam()); }

    // Wine's frame at this scale lies around the client area.
    void ClickButton(int number) {
        const auto at = Geometry(window_);
        const int frame = (at.at("WIDTH") - Scale() * WindowsProgram::kClientWidth) / 2;
        const int captionBar = at.at("HEIGHT") - Scale() * WindowsProgram::kClientHeight - frame;
        ClickAt(window_, frame + Scale() * kButtonX, captionBar + Scale() * kButtonY[number - 1]);
    }

    PseudoTerminal com2_;
    std::unique_ptr<ChildProcess> program_;
    std::string window_;
};

TEST_P(WineInLanguage, ShowsEveryLineOfTheInstructionsAndNamesItsBoxesInTheLanguage) {
    int lines = 0;
    for (int i = 0; i < 100 && lines != 7; ++i) {  // until the window has painted
        std::this_thread::sleep_for(20ms);
        lines = MemoLineStarts(window_, Scale(), WindowsProgram::kClientWidth, WindowsProgram::kClientHeight);
    }
    EXPECT_EQ(lines, 7);
    ExpectCaptionsInsideTheirButtons(window_, Scale(), WindowsProgram::kClientWidth, WindowsProgram::kClientHeight);
    ClickButton(2);
    EXPECT_TRUE(WaitForWindow(std::get<0>(GetParam()).progressTitle, 10s));
    const auto notice = WaitForWindow(std::get<0>(GetParam()).noticeTitle, 15s);
    ASSERT_TRUE(notice) << "no notice titled " << std::get<0>(GetParam()).noticeTitle;
    const ByteString expected = ExpectedWire();
    ByteString received;
    for (const auto& arrival : com2_.WaitForBytes(expected.size(), 1s)) received.push_back(arrival.byte);
    EXPECT_EQ(received, expected) << "the bytes are the same in every language";
    PressKey(*notice, "Return");
}

// The texts of a window's controls (class and text), asked of the windows
// themselves by a program in the same prefix; line breaks come as "\n".
std::vector<std::pair<std::string, std::string>> ControlTexts(const std::string& windowTitle) {
    std::istringstream listing(Run("wine " + WineSetting("TAVREL_WINDOW_TEXTS") + " '" + windowTitle + "'"));
    std::vector<std::pair<std::string, std::string>> controls;
    for (std::string line; std::getline(listing, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) controls.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return controls;
}

std::vector<std::string> TextsOf(const std::vector<std::pair<std::string, std::string>>& controls,
                                 const std::string& controlClass) {
    std::vector<std::string> texts;
    for (const auto& [kind, text] : controls) {
        if (kind == controlClass && !text.empty()) texts.push_back(text);
    }
    return texts;
}

using WineReadBackInLanguage = WineInLanguage;

TEST_P(WineReadBackInLanguage, CaptionsAndTheMissingPortErrorSpeakTheLanguage) {
    const LanguageCase& language = std::get<0>(GetParam());
    const auto buttons = TextsOf(ControlTexts("Tavrel"), "Button");
    ASSERT_EQ(buttons.size(), 3u) << "the main window's buttons";
    EXPECT_EQ(buttons[2], language.com3Caption);

    ClickButton(3);
    const auto box = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(box) << "no error box for a port that is not there";
    const auto texts = TextsOf(ControlTexts("tavrel"), "Static");
    ASSERT_FALSE(texts.empty()) << "the error box holds no text";
    EXPECT_EQ(texts.front().substr(0, texts.front().find("\\n")), language.com3MissingFirstLine);
    // Wine's ports have no friendly names: the list gives ours.
    EXPECT_NE(texts.front().find(std::string("\\n    ") + language.com1Listed + "\\n"), std::string::npos)
        << texts.front();
    PressKey(*box, "Return");
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s));
}

INSTANTIATE_TEST_SUITE_P(Languages, WineReadBackInLanguage,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::Values(1)),
                         LanguageAtScaleName);

INSTANTIATE_TEST_SUITE_P(Languages, WineInLanguage,
                         ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::Values(1, 2)),
                         LanguageAtScaleName);

// Wine does not refuse a second open of a COM port, so the program claims
// each port itself: two copies never share one.
using TwoCopies = EraseEndToEnd<WindowsProgram>;

TEST_F(TwoCopies, TheSecondIsRefusedThePortTheFirstIsUsingAndTheLineGetsOneSequence) {
    ClickButton(2);
    ASSERT_TRUE(WaitForWindow(kProgressTitle, 10s));
    ASSERT_GE(com2_.WaitForBytes(2, 5s).size(), 2u);

    const std::string ports[3] = {com1_.Path(), com2_.Path(), kMissingDevice};
    const auto second = WindowsProgram::Start(ports);
    std::optional<std::string> secondWindow;
    for (int i = 0; i < 1500 && !secondWindow; ++i) {
        for (const auto& id : WindowsTitled("Tavrel")) {
            if (id != window_) secondWindow = id;
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(secondWindow) << "the second copy's window did not appear";
    ClickAt(*secondWindow, WindowsProgram::kClientX + kButtonX, WindowsProgram::kClientY + kButtonY[1]);
    const auto refused = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(refused) << "the second copy was not refused";
    PressKey(*refused, "Return");

    const auto finish = WaitForWindow("Finish", 15s);
    ASSERT_TRUE(finish);
    PressKey(*finish, "Return");
    const auto arrivals = com2_.WaitForBytes(58, 1s);
    ByteString received;
    for (const auto& a : arrivals) received.push_back(a.byte);
    EXPECT_EQ(received, ExpectedWire()) << "the line must get exactly one sequence";
}

// During a run the progress box has the focus, so Alt+F4 reaches the box,
// not the window: it is a close of the window all the same. Before the last
// packet it asks the one question and the run goes on; after it, the
// program ends once the port is released, without the notice. Escape and
// Cancel still cancel (CancelStopsTheBytesFreesThePortAndSaysSo).
class WineProgressBoxClose : public EraseEndToEnd<WindowsProgram> {
protected:
    // A run on com2 under way, and Alt+F4 pressed on its progress box: the
    // box and the question it brought up.
    std::pair<std::string, std::string> AltF4OnTheProgressBox() {
        ClickButton(2);
        const auto box = WaitForWindow(kProgressTitle, 10s);
        EXPECT_TRUE(box) << "no progress box";
        if (!box) return {};
        EXPECT_GE(com2_.WaitForBytes(2, 5s).size(), 2u);
        PressKey(*box, "alt+F4");
        const auto question = WaitForWindow("tavrel", 5s);
        EXPECT_TRUE(question) << "Alt+F4 on the progress box asked nothing";
        return {*box, question.value_or("")};
    }
};

TEST_F(WineProgressBoxClose, AltF4OnTheBoxAsksTheCloseQuestionThenAfterTheLastPacketEndsWithoutTheNotice) {
    const auto [box, question] = AltF4OnTheProgressBox();
    ASSERT_FALSE(question.empty());
    const auto buttons = TextsOf(ControlTexts("tavrel"), "Button");
    EXPECT_EQ(buttons, (std::vector<std::string>{"&Yes", "&No"})) << "not the close question";
    const std::size_t sent = com2_.ArrivalsSoFar().size();
    EXPECT_GT(com2_.WaitForBytes(sent + 2, 5s).size(), sent + 1) << "the run stopped under the question";
    // No. Wine's task dialog takes no Escape without a Cancel button.
    testing::Run("xdotool windowfocus --sync " + question + " key Tab Return");
    ASSERT_TRUE(WaitForNoWindow("tavrel", 5s)) << "Tab then Return left the question up";
    ExpectTheWholeSequenceAt(com2_);

    // The reboot's wait: the box's own close, as its title bar's button sends it.
    AskToClose(box);
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(0)) << "a close of the box after the last packet was lost";
    EXPECT_TRUE(WindowsTitled("Finish").empty());
    EXPECT_TRUE(WaitUntilReleased(com2_.Path()));
}

// A close of any other box is that box's Escape: the error box and the
// notice go as by OK, the question as by No; the program goes on.
TEST_F(WineProgressBoxClose, ACloseOfAnyOtherBoxAnswersItAsEscapeDoes) {
    ClickButton(3);
    const auto error = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(error) << "no error box for com3";
    AskToClose(*error);
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s)) << "a close left the error box up";
    EXPECT_TRUE(program_->Running()) << "a close of the error box ended the program";

    const auto question = AltF4OnTheProgressBox().second;
    ASSERT_FALSE(question.empty());
    AskToClose(question);
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s)) << "a close left the question up";
    const auto finish = WaitForWindow("Finish", 30s);
    ASSERT_TRUE(finish) << "a close of the question stopped the run";
    ExpectTheWholeSequenceAt(com2_);
    AskToClose(*finish);
    EXPECT_TRUE(WaitForNoWindow("Finish", 5s)) << "a close left the notice up";
    EXPECT_TRUE(WaitUntilReleased(com2_.Path()));
    EXPECT_TRUE(program_->Running()) << "a close of the notice ended the program";
}

// The progress box names the device the run opens, with what it is (Wine's
// ports say nothing of themselves, so ours), from a button or the menu.
TEST_F(WineProgressBoxClose, TheProgressBoxNamesTheDeviceWithItsDescription) {
    ClickButton(2);
    ASSERT_TRUE(WaitForWindow(kProgressTitle, 10s)) << "no progress box";
    const auto texts = TextsOf(ControlTexts(kProgressTitle), "Static");
    ASSERT_FALSE(texts.empty()) << "the progress box holds no text";
    EXPECT_EQ(texts.front(), "Erasing Port 0 of HP49 on com2\\nDevice: COM2: serial port");
    const auto finish = WaitForWindow("Finish", 30s);
    ASSERT_TRUE(finish);
    PressKey(*finish, "Return");
    EXPECT_TRUE(WaitUntilReleased(com2_.Path()));
}

// Wine's own session end during a run: Wine 8's wineboot asks each process's
// windows, and a refusal ends its round (status 1) with nothing ended. The
// run holds it until the sequence is out; then the session may end, and the
// program ends with the status of a SIGTERM (128 + 15) once the port is
// released, without the wait and the notice.
using WineSessionEnd = EraseEndToEnd<WindowsProgram>;

TEST_F(WineSessionEnd, IsRefusedBeforeTheLastPacketThenEndsTheProgramOnceThePortIsReleased) {
    ClickButton(2);
    ASSERT_TRUE(WaitForWindow(kProgressTitle, 10s)) << "no progress box";
    ASSERT_GE(com2_.WaitForBytes(2, 5s).size(), 2u);
    EXPECT_EQ(EndTheWineSession(), 1) << "the session end was not refused";
    EXPECT_LT(com2_.ArrivalsSoFar().size(), 53u) << "the last packet went out before the session end was asked";
    EXPECT_TRUE(program_->Running());
    ExpectTheWholeSequenceAt(com2_);

    EXPECT_EQ(EndTheWineSession(), 0) << "after the last packet the session end was refused";
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(143));
    EXPECT_TRUE(WindowsTitled("Finish").empty());
    EXPECT_TRUE(WaitUntilReleased(com2_.Path()));
}

// A forced end before the last packet (which Wine's wineboot never makes):
// the run stops as Cancel stops it, the port is released, and the program
// ends with 143 before the system would end it, with no box.
TEST_F(WineSessionEnd, AForcedEndBeforeTheLastPacketStopsTheRunAsCancelAndEndsWith143) {
    ClickButton(2);
    ASSERT_TRUE(WaitForWindow(kProgressTitle, 10s)) << "no progress box";
    ASSERT_GE(com2_.WaitForBytes(2, 5s).size(), 2u);
    ForceTheSessionEnd("TForm1");
    EXPECT_EQ(program_->ExitStatus(10s), std::optional<int>(143));
    EXPECT_TRUE(WaitUntilReleased(com2_.Path()));
    const std::size_t sent = com2_.ArrivalsSoFar().size();
    EXPECT_LT(sent, 53u) << "the run was not stopped before the last packet";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(com2_.ArrivalsSoFar().size(), sent) << "bytes after the end";
}

}  // namespace
}  // namespace tavrel::testing
