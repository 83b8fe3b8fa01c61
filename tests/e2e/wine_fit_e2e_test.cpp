// The Windows program under Wine where its windows could outgrow the screen:
// at a dots-per-inch setting far beyond any screen's (Wine's frame grows with
// the setting while the program keeps its client area within the work area,
// and the frame must be kept there too), and with over a hundred serial ports
// to offer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "e2e/wine_settings.h"
#include "e2e/x_session.h"
#include "support/test_ports.h"

namespace tavrel::testing {
namespace {

using namespace std::chrono_literals;

// A setting undone as a case ends: a failure is the case's, as a destructor
// may not throw.
template <class Undo>
void UndoAtTheEnd(Undo undo) {
    try {
        undo();
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

// LogPixels for the programs started while it lives.
class DotsPerInch {
public:
    explicit DotsPerInch(int dpi) { UseDotsPerInch(dpi); }
    ~DotsPerInch() {
        UndoAtTheEnd([] { UseDotsPerInch(kDefaultDotsPerInch); });
    }
    DotsPerInch(const DotsPerInch&) = delete;
    DotsPerInch& operator=(const DotsPerInch&) = delete;
};

// COM10 to COM109 in the prefix while it lives, each leading nowhere. Wine
// takes its port mappings in when its server starts, and leaves a link for
// each in the prefix's devices, taken away again after.
class HundredMorePorts {
public:
    HundredMorePorts() {
        Apply([](int n) { return "\"COM" + std::to_string(n) + "\"=\"" + std::string(kMissingDevice) + "\""; });
    }
    ~HundredMorePorts() {
        for (int n = kFirst; n <= kLast; ++n) {
            unlink((WineSetting("WINEPREFIX") + "/dosdevices/com" + std::to_string(n)).c_str());
        }
        UndoAtTheEnd([] { Apply([](int n) { return "\"COM" + std::to_string(n) + "\"=-"; }); });
    }
    HundredMorePorts(const HundredMorePorts&) = delete;
    HundredMorePorts& operator=(const HundredMorePorts&) = delete;

private:
    static constexpr int kFirst = 10, kLast = 109;

    // The values written, then the server started again to take them in.
    template <class Value>
    static void Apply(Value value) {
        const std::string file = WineSetting("WINEPREFIX") + "/drive_c/ports.reg";
        std::ofstream reg(file);
        reg << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n";
        for (int n = kFirst; n <= kLast; ++n) reg << value(n) << "\n";
        reg.close();
        RunWineProgram("regedit.exe", "/S 'C:\\ports.reg'");
        // The server's output goes nowhere: it would land among the test's
        // (it lists every object it holds when a terminal it opened hangs up).
        Run("wineserver -k; wineserver -w; wineserver -p >/dev/null 2>&1");
        RunWineProgram("system32\\cmd.exe", "/c exit");
        // The server gave the machine's serial devices the COM numbers left free.
        if (std::system("\"$TAVREL_NO_REAL_COM_PORTS\" \"$WINEPREFIX\" \"$TAVREL_WINE_PORTS\"") != 0)
            throw std::runtime_error("a COM port of the prefix still leads to a device of the machine");
    }
};

// No port of the machine: com1..com3 all lead nowhere.
void WireTheButtonsToNothing() {
    for (int n = 1; n <= 3; ++n) WireComPort(n, kMissingDevice);
}

void ExpectWholeOnTheScreen(const std::string& window) {
    const auto at = Geometry(window);
    const auto [width, height] = ScreenSize();
    EXPECT_GE(at.at("X"), 0);
    EXPECT_GE(at.at("Y"), 0);
    EXPECT_LE(at.at("X") + at.at("WIDTH"), width) << at.at("WIDTH") << " wide at " << at.at("X");
    EXPECT_LE(at.at("Y") + at.at("HEIGHT"), height) << at.at("HEIGHT") << " high at " << at.at("Y");
}

TEST(WineAtAHugeDotsPerInchSetting, TheMainWindowStandsWholeOnTheScreen) {
    ClearTheScreenForTheNextProgram();
    WireTheButtonsToNothing();
    const DotsPerInch huge(100000);
    ChildProcess program({"wine", WineSetting("TAVREL_WINDOWS_PROGRAM")}, {{"WINEDEBUG", "-all"}});
    const auto window = WaitForWindow("Tavrel", 60s);
    ASSERT_TRUE(window) << "the main window did not appear";
    ExpectWholeOnTheScreen(*window);
    AskToClose(*window);
    EXPECT_TRUE(program.ExitStatus(30s)) << "the program did not end when asked to close";
}

// com1 names a port that is not there: its error box offers the ports
// present instead, as many as fit.
TEST(WineWithOverAHundredPorts, TheErrorBoxOfferingThemStandsWholeOnTheScreen) {
    ClearTheScreenForTheNextProgram();
    WireTheButtonsToNothing();
    const HundredMorePorts ports;
    ChildProcess program({"wine", WineSetting("TAVREL_WINDOWS_PROGRAM")},
                         {{"WINEDEBUG", "-all"}, {"TAVREL_COM1", "COM9"}});
    const auto window = WaitForWindow("Tavrel", 60s);
    ASSERT_TRUE(window) << "the main window did not appear";
    ASSERT_TRUE(WaitUntilPainted(*window, 10s)) << "the main window never drew itself";
    // com1's button: the frame's left and top edges, then the button's centre
    // in the client area.
    ClickAt(*window, 4 + 8 + 225 / 2, 23 + 112 + 25 / 2);
    const auto box = WaitForWindow("tavrel", 30s);
    ASSERT_TRUE(box) << "no error box";
    ASSERT_TRUE(WaitUntilPainted(*box, 10s)) << "the error box never drew itself";
    ExpectWholeOnTheScreen(*box);
    PressKey(*box, "Return");  // OK, the default button
    EXPECT_TRUE(WaitForNoWindow("tavrel", 10s));
    AskToClose(*window);
    EXPECT_TRUE(program.ExitStatus(30s)) << "the program did not end when asked to close";
}

}  // namespace
}  // namespace tavrel::testing
