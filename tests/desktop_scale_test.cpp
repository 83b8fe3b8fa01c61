// How far the desktop wants its windows scaled, and lengths at that scale.
#include "ui/desktop_scale.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(DesktopScale, TakesXftDpiThenGdkScaleThenQtScaleFactorAndIgnoresNonsense) {
    const struct {
        const char* resources;
        const char* gdk;
        const char* qt;
        double scale;
    } cases[] = {
        {"", nullptr, nullptr, 1.0},
        {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", "3", "1.5", 2.0},
        {"Xft.dpi: 144", nullptr, nullptr, 1.5},
        {"Xft.dpi:\t96\n", "2", nullptr, 1.0},
        {"", "2", "1.5", 2.0},
        {"", "", "1.25", 1.25},
        {"Xft.dpi:\tlots\n", nullptr, "2", 2.0},
        {"Xft.dpi:\t0\n", "0", "-1", 1.0},
        {"", "2x", "100", 1.0},
        {"XXft.dpi:\t192\n", nullptr, nullptr, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DesktopScale(c.resources, c.gdk, c.qt), c.scale)
            << c.resources << " / " << (c.gdk ? c.gdk : "unset") << " / " << (c.qt ? c.qt : "unset");
    }
}

TEST(Scaled, LeavesEveryLengthAsItIsAtOneAndRoundsOtherwise) {
    for (const int length : {0, 1, 8, 13, 97, 225, 250}) EXPECT_EQ(Scaled(length, 1.0), length);
    EXPECT_EQ(Scaled(225, 2.0), 450);
    EXPECT_EQ(Scaled(25, 1.5), 38);
    EXPECT_EQ(Scaled(11, 1.25), 14);
}

}  // namespace
}  // namespace tavrel
