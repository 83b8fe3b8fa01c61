// The arithmetic that keeps every box and menu whole on the screen, measured
// with a stand-in for the toolkit's font: one pixel a character.
#include "window/box_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace tavrel {
namespace {

// One unit a character, whatever its bytes in UTF-8.
int Characters(const std::string& text) {
    int count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

TEST(ShortenedInTheMiddle, KeepsTheHeadAndTheLongerTailOfEachLineThatIsTooWide) {
    const struct {
        std::string text;
        int maxWidth;
        std::string shown;
    } cases[] = {
        {"Device: /dev/ttyUSB0", 40, "Device: /dev/ttyUSB0"},
        // The adapter's serial (A502XYZ1) is what tells two adapters apart:
        // a third of what is kept from the head, two thirds from the tail.
        {"Device: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A502XYZ1-if00-port0", 40,
         "Device: /dev..._UART_A502XYZ1-if00-port0"},
        {"Erasing on com2\nDevice: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A502XYZ1-if00-port0", 30,
         "Erasing on com2\nDevice: /...502XYZ1-if00-port0"},
        // A cut never splits a character.
        {"Périphérique : /dev/série/by-id/adaptateur-ééééé", 20, "Périp...tateur-ééééé"},
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "ab...ghijk"},
        {"abcdefghijk", 3, "..."},
    };
    for (const auto& c : cases) {
        const std::string shown = ShortenedInTheMiddle(c.text, c.maxWidth, &Characters);
        EXPECT_EQ(shown, c.shown) << c.text << " at " << c.maxWidth;
    }
}

TEST(LinesKeptToFit, LeavesOutLinesFromTheMiddleBehindOneLineOfDots) {
    const std::string tenLines = "cause\nports:\nCOM1\nCOM2\nCOM3\nCOM4\nCOM5\nCOM6\nCOM7\nadvice";
    const struct {
        int maxLines;
        std::string shown;
    } cases[] = {
        {10, tenLines},
        {40, tenLines},
        {5, "cause\nports:\n...\nCOM7\nadvice"},
        {4, "cause\n...\nCOM7\nadvice"},
        {1, "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesKeptToFit(tenLines, c.maxLines), c.shown) << c.maxLines << " lines";
}

TEST(ButtonRows, PutsAsManyButtonsOnARowAsItHoldsInOrder) {
    const struct {
        std::vector<int> widths;
        int maxRowWidth;
        std::vector<std::vector<std::size_t>> rows;
    } cases[] = {
        {{150, 150, 150, 75}, 600, {{0, 1, 2, 3}}},
        // 150 + 6 + 150 + 6 + 150 = 462: the third no longer fits beside two.
        {{150, 150, 150, 75}, 461, {{0, 1}, {2, 3}}},
        {{150, 150, 150, 75}, 462, {{0, 1, 2}, {3}}},
        // A button wider than a row stands on its own.
        {{500, 75}, 300, {{0}, {1}}},
        {{75}, 10, {{0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonRows(c.widths, 6, c.maxRowWidth), c.rows) << c.widths.size() << " buttons in " << c.maxRowWidth;
    }
}

TEST(KeptOn, MovesAndShrinksAWindowOntoTheWorkArea) {
    const Rect workArea{0, 30, 1024, 738};
    const struct {
        Rect window, kept;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},
        // A box centred over a main window near the left edge.
        {{-120, 100, 600, 200}, {0, 100, 600, 200}},
        {{900, 700, 300, 200}, {724, 568, 300, 200}},
        // An offer box taller than the screen, and a frame the system made
        // larger than the screen at a huge dots-per-inch setting.
        {{300, -181, 400, 1036}, {300, 30, 400, 738}},
        {{0, 0, 65535, 20841}, {0, 30, 1024, 738}},
    };
    for (const auto& c : cases) {
        const Rect kept = KeptOn(workArea, c.window);
        EXPECT_EQ(std::vector<int>({kept.left, kept.top, kept.width, kept.height}),
                  std::vector<int>({c.kept.left, c.kept.top, c.kept.width, c.kept.height}))
            << c.window.left << "," << c.window.top << " " << c.window.width << "x" << c.window.height;
    }
}

}  // namespace
// The box stands its text beside the sign and its rows of buttons centred
// at the bottom, each row as the buttons' widths and spacing make it, with
// no part out of the box or over another.
TEST(PlanBox, PutsTheTextBesideTheSignAndTheRowsOfButtonsCentredBelowIt) {
    const BoxSpacing spacing{12, 12, 32, 23, 6, 3, true};
    const std::vector<int> widths{200, 120, 75};
    const auto rows = ButtonRows(widths, spacing.buttonSpacing, 300);  // {0}, {1, 2}
    ASSERT_EQ(rows.size(), 2u);
    const BoxPlan plan = PlanBox(spacing, 150, 20, widths, rows);
    EXPECT_EQ(plan.text.left, 12 + 32 + 12 - 3);
    EXPECT_EQ(plan.text.top, 12);
    EXPECT_EQ(plan.text.height, 32) << "at least a sign's height";
    EXPECT_EQ(plan.height, 12 + 32 + 12 + (23 + 6 + 23) + 12);
    ASSERT_EQ(plan.buttons.size(), 3u);
    // Each row centred: its middle is the box's.
    EXPECT_LE(std::abs(2 * plan.buttons[0].left + 200 - plan.width), 1);
    EXPECT_LE(std::abs(2 * plan.buttons[1].left + (120 + 6 + 75) - plan.width), 1);
    EXPECT_EQ(plan.buttons[2].left, plan.buttons[1].left + 120 + 6);
    EXPECT_EQ(plan.buttons[1].top, plan.buttons[0].top + 23 + 6);
    EXPECT_EQ(plan.buttons[2].top + 23 + 12, plan.height);
    EXPECT_GE(plan.buttons[0].top, plan.text.top + plan.text.height + 12) << "the buttons stand below the text";
    for (const Rect& button : plan.buttons) {
        EXPECT_GE(button.left, 12);
        EXPECT_LE(button.left + button.width, plan.width - 12);
    }
    // Without a sign the text starts at the margin, less the label's inset.
    EXPECT_EQ(BoxTextLeft({12, 12, 32, 23, 6, 3, false}), 9);
}

}  // namespace tavrel
