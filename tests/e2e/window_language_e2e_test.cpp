// The Linux program in each language beside English: the catalogues built
// with it, chosen through the locale as an owner's desktop does.
#include "e2e/erase_scenarios.h"
#include "e2e/language_cases.h"
#include "e2e/screen_text.h"
#include "support/test_locales.h"

namespace tavrel::testing {
namespace {

// The window's client size in pixels at scale 1. The tests multiply it by Scale(), so at scale 2
// they expect 484 x 418.
constexpr int kClientWidth = 242, kClientHeight = 209;

// Each case pairs a language with a scale. Only com2 has a device, a pseudo terminal, so button 2
// starts a run and button 3 brings up the error box.
class InLanguage : public ::testing::TestWithParam<LanguageAtScale> {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X server (the test command runs one)";
        // The resource is set before the program starts, so its window already opens at this
        // scale: 96 * 2 = 192 dpi. At scale 1 the root window's property is left alone.
        if (Scale() != 1) {
            testing::Run("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:\t" + std::to_string(96 * Scale()) +
                "\n'");
        }
        program_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{TAVREL_PROGRAM},
            InLocale(Case().locale, {{"TAVREL_COM1", kMissingDevice},
                                     {"TAVREL_COM2", com2_.Path()},
                                     {"TAVREL_COM3", kMissingDevice},
                                     {"TAVREL_LOCALEDIR", TAVREL_BUILD_LOCALEDIR}}));
        const auto window = WaitForWindow("Tavrel", 30s);
        // A failed assertion here skips the test body, but TearDown still runs and takes the
        // resource away.
        ASSERT_TRUE(window) << "the main window did not appear";
        window_ = *window;
        ASSERT_TRUE(WaitUntilPainted(window_, 10s)) << "the main window never drew itself";
    }
    // The property belongs to the root window and outlives the program; left behind, it would
    // carry 192 dpi over into the scale 1 cases.
    void TearDown() override {
        if (Scale() != 1) testing::Run("xprop -root -remove RESOURCE_MANAGER");
    }

    const LanguageCase& Case() const { return std::get<0>(GetParam()); }
    int Scale() const { return std::get<1>(GetParam()); }

    // Buttons count from 1 and kButtonY from 0: button 3 at scale 2 is clicked at 2 * kButtonY[2].
    void ClickButton(int number) {
        ClickAt(window_, Scale() * kButtonX, Scale() * kButtonY[number - 1]);
    }

    // Declared before program_ and so destroyed after it: the terminal outlasts the process that
    // has it open.
    PseudoTerminal com2_;
    std::unique_ptr<ChildProcess> program_;
    std::string window_;
};

// The window keeps its English size: every translation fits in it.
TEST_P(InLanguage, ShowsEveryLineOfTheInstructionsWholeInTheWindowOfToday) {
    const auto geometry = Geometry(window_);
    EXPECT_EQ(geometry.at("WIDTH"), Scale() * kClientWidth);
    EXPECT_EQ(geometry.at("HEIGHT"), Scale() * kClientHeight);
    EXPECT_EQ(PaintedMemoLines(window_, Scale(), kClientWidth, kClientHeight), 7)
        << "a line wrapped, so the last one is hidden";
    ExpectCaptionsInsideTheirButtons(window_, Scale(), kClientWidth, kClientHeight);
}

TEST_P(InLanguage, NamesItsBoxesInTheLanguage) {
    ClickButton(2);
    EXPECT_TRUE(WaitForWindow(Case().progressTitle, 10s));
    const auto notice = WaitForWindow(Case().noticeTitle, 15s);
    // Fatal, unlike the check on the progress window, because the notice is dereferenced below to
    // press its key.
    ASSERT_TRUE(notice) << "no notice titled " << Case().noticeTitle;
    const ByteString expected = ExpectedWire();
    ByteString received;
    for (const auto& arrival : com2_.WaitForBytes(expected.size(), 1s)) received.push_back(arrival.byte);
    EXPECT_EQ(received, expected) << "the bytes are the same in every language";
    PressKey(*notice, "Return");
    EXPECT_TRUE(WaitForNoWindow(Case().noticeTitle, 5s));
}

// What the window and its error box say, read off the screen: at 192 dpi,
// where the reading is sure of every letter.
using ReadBackInLanguage = InLanguage;

TEST_P(ReadBackInLanguage, CaptionsAndTheMissingPortErrorSpeakTheLanguage) {
    const auto caption = TextOnScreen(
        Inside(ButtonArea(window_, Scale(), kClientWidth, kClientHeight, 3), Scale() * 3), Case().ocrLanguage);
    ASSERT_FALSE(caption.empty()) << "nothing read on com3's button";
    EXPECT_TRUE(ReadsAs(caption.front(), Case().com3Caption));

    const auto [screenWidth, screenHeight] = ScreenSize();
    // The whole screen is kept because the box's place is not known before the click; PartOf later
    // cuts the text's rectangle out of it.
    const auto screenBefore = ScreenPixels(0, 0, screenWidth, screenHeight);
    ClickButton(3);
    const auto box = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(box) << "no error box for a port with no device";
    ASSERT_TRUE(WaitUntilPainted(*box, 10s));
    const auto at = Geometry(*box);
    // Right of the sign (12 + 32 px and half the gap), above the buttons.
    const int textLeft = Scale() * (12 + 32 + 6), buttonsHeight = Scale() * (23 + 12 + 12);
    // At scale 2 the text starts 100 pixels in and ends 94 above the bottom, so a 600 x 300 box
    // leaves 500 x 206 to read.
    const ScreenArea text{at.at("X") + textLeft, at.at("Y"), at.at("WIDTH") - textLeft, at.at("HEIGHT") - buttonsHeight};
    // A box just mapped shows what was under it until it draws itself: the
    // main window's instructions, painted and still.
    ASSERT_TRUE(WaitForChangedPixels(text.left, text.top, text.width, text.height,
                                     PartOf(screenBefore, screenWidth, text), true, 10s))
        << "the error box never drew over the window";
    // The first changed pixel may come before the text is complete, so the area is waited for once
    // more before it is read.
    ASSERT_TRUE(WaitUntilPainted(text.left, text.top, text.width, text.height, 10s));
    const auto lines = TextOnScreen(text, Case().ocrLanguage);
    ASSERT_FALSE(lines.empty()) << "nothing read in the error box";
    // Only the first line is compared, with the one letter of tolerance ReadsAs gives.
    EXPECT_TRUE(ReadsAs(lines.front(), Case().com3MissingFirstLine));
    PressKey(*box, "Return");
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s));
}

// The alias gives this test a suite name of its own, so it runs at scale 2 alone while the same
// fixture's other tests run at both scales.
INSTANTIATE_TEST_SUITE_P(Languages, ReadBackInLanguage, ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::Values(2)),
                         LanguageAtScaleName);

INSTANTIATE_TEST_SUITE_P(Languages, InLanguage, ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::Values(1, 2)),
                         LanguageAtScaleName);

}  // namespace
}  // namespace tavrel::testing
