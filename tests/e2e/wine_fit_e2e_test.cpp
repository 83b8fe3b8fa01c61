// The Windows program under Wine at a dots-per-inch setting far beyond any
// screen's: Wine's frame grows with the setting while the program keeps its
// client area within the work area, and the frame must be kept there too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "e2e/wine_settings.h"
#include "e2e/x_session.h"
#include "support/test_ports.h"

namespace tavrel::testing {
namespace {

using namespace std::chrono_literals;

// LogPixels for the programs started while it lives.
class DotsPerInch {
public:
    explicit DotsPerInch(int dpi) {
        Run("wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " + std::to_string(dpi) + " /f");
    }
    ~DotsPerInch() { Run("wine reg delete 'HKCU\\Control Panel\\Desktop' /v LogPixels /f"); }
    DotsPerInch(const DotsPerInch&) = delete;
    DotsPerInch& operator=(const DotsPerInch&) = delete;
};

TEST(WineAtAHugeDotsPerInchSetting, TheMainWindowStandsWholeOnTheScreen) {
    // No port of the machine: all three lead nowhere.
    for (int n = 1; n <= 3; ++n) {
        const std::string link = WineSetting("TAVREL_WINE_PORTS") + "/com" + std::to_string(n);
        unlink(link.c_str());
        ASSERT_EQ(symlink(kMissingDevice, link.c_str()), 0) << "cannot link " << link;
    }
    const DotsPerInch huge(100000);
    ChildProcess program({"wine", WineSetting("TAVREL_WINDOWS_PROGRAM")}, {{"WINEDEBUG", "-all"}});
    const auto window = WaitForWindow("Tavrel", 60s);
    ASSERT_TRUE(window) << "the main window did not appear";
    const auto at = Geometry(*window);
    const auto [width, height] = ScreenSize();
    EXPECT_GE(at.at("X"), 0);
    EXPECT_GE(at.at("Y"), 0);
    EXPECT_LE(at.at("X") + at.at("WIDTH"), width) << at.at("WIDTH") << " wide at " << at.at("X");
    EXPECT_LE(at.at("Y") + at.at("HEIGHT"), height) << at.at("HEIGHT") << " high at " << at.at("Y");
    AskToClose(*window);
    EXPECT_TRUE(program.ExitStatus(30s)) << "the program did not end when asked to close";
}

}  // namespace
}  // namespace tavrel::testing
