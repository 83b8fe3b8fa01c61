// The Windows program's terminal face under Wine, with no display: tavrel.exe
// --erase COMn, its COM ports mapped in the prefix's registry to fixed paths
// (see tests/wine/prepare-prefix.sh) that the test points at a
// pseudo-terminal or at nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "e2e/wine_settings.h"
#include "support/expected_wire.h"
#include "support/program_run.h"
#include "support/pseudo_terminal.h"
#include "support/test_ports.h"

namespace tavrel::testing {
namespace {

using namespace std::chrono_literals;

// COMn of the prefix leads to `path` from now on.
void WireComPort(int number, const std::string& path) {
    const std::string link = WineSetting("TAVREL_WINE_PORTS") + "/com" + std::to_string(number);
    unlink(link.c_str());
    if (symlink(path.c_str(), link.c_str()) != 0) throw std::runtime_error("cannot link " + link);
}

// com3 through TAVREL_COM3, which names a device that is not there.
std::unique_ptr<ProgramRun> StartErase(const std::string& port) {
    return std::make_unique<ProgramRun>(
        std::vector<std::string>{"wine", WineSetting("TAVREL_WINDOWS_PROGRAM"), "--erase", port},
        std::map<std::string, std::string>{{"WINEDEBUG", "-all"}, {"TAVREL_COM3", kMissingDevice}});
}

// Windows ends its text lines with CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class WineTerminalErase : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= 3; ++n) WireComPort(n, kMissingDevice);
    }
};

TEST_F(WineTerminalErase, PutsExactlyTheSequenceOnTheLineAndExitsZero) {
    PseudoTerminal far;
    WireComPort(1, far.Path());
    const auto run = StartErase("COM1");
    EXPECT_EQ(run->ExitStatus(30s), 0) << run->Errors();
    ByteString received;
    for (const auto& a : far.WaitForBytes(58, 1s)) received.push_back(a.byte);
    EXPECT_EQ(received, ExpectedWire());
    const auto lines = Lines(run->Output());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Erasing Port 0 of HP49 on COM1");
    EXPECT_EQ(lines.back(), "By now, your HP49 should have beeped and rebooted.");
}

// Status 3 either way: nothing was sent. Wine opens a COM port whose mapping
// leads nowhere and fails on its settings, where Windows fails on the open.
TEST_F(WineTerminalErase, AMissingComPortEndsWithTheOpenErrorAndItsStatus) {
    const struct {
        const char* port;
        std::vector<std::string> firstLines;  // any one of them
    } cases[] = {
        {"COM2", {"tavrel: Error: Can not open COM2.", "tavrel: Error: Can not configure COM2."}},
        {"com3", {"tavrel: Error: Can not open com3."}},  // TAVREL_COM3 names a device that is not there
    };
    for (const auto& c : cases) {
        const auto run = StartErase(c.port);
        EXPECT_EQ(run->ExitStatus(30s), 3) << c.port;
        const auto lines = Lines(run->Errors());
        ASSERT_FALSE(lines.empty()) << c.port;
        EXPECT_NE(std::find(c.firstLines.begin(), c.firstLines.end(), lines.front()), c.firstLines.end())
            << c.port << ": " << lines.front();
    }
}

}  // namespace
}  // namespace tavrel::testing
