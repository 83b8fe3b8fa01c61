// How far the desktop wants its windows scaled, and lengths at that scale.
#include "window/desktop_scale.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(DesktopScale, TakesXftDpiThenGdkScaleThenQtScaleFactorIgnoresNonsenseAndBoundsTheRest) {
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
        {"", "2x", "100", 8.0},
        {"XXft.dpi:\t192\n", nullptr, nullptr, 1.0},
        // Beyond a bound: that bound, as for any setting outside them.
        {"Xft.dpi:\t769\n", nullptr, nullptr, 8.0},
        {"Xft.dpi: 1000", "2", nullptr, 8.0},
        {"", "9", nullptr, 8.0},
        {"", nullptr, "8.5", 8.0},
        {"Xft.dpi:\t24\n", nullptr, nullptr, 0.5},
        {"", "inf", nullptr, 8.0},
        {"", "nan", "2", 2.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DesktopScale(c.resources, c.gdk, c.qt), c.scale)
            << c.resources << " / " << (c.gdk ? c.gdk : "unset") << " / " << (c.qt ? c.qt : "unset");
    }
}

TEST(FittedScale, KeepsTheDesktopsScaleWithinOneAndWhatTheWorkAreaHolds) {
    const struct {
        double wanted;
        int workW, workH;
        double used;
    } cases[] = {
        {1.0, 1280, 1024, 1.0},
        {2.0, 1280, 1024, 2.0},
        {8.0, 1280, 1024, 1280.0 / 528},     // Xft.dpi 768: as wide as the widest box allows
        {1041.0, 1280, 1024, 1280.0 / 528},  // LogPixels 100000
        {3.0, 3840, 600, 600.0 / 236},       // a wide, low screen: the window's height decides
        {0.5, 1280, 1024, 1.0},              // Xft.dpi 48 would cut the instructions
        {2.0, 400, 300, 1.0},                // a screen too small for anything: as laid out
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FittedScale(c.wanted, c.workW, c.workH), c.used) << c.wanted << " on " << c.workW << "x" << c.workH;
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
