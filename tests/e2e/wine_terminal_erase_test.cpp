// The Windows program's terminal face under Wine, with no display: tavrel.exe
// --erase COMn, its COM ports mapped in the prefix's registry to fixed paths
// (see tests/wine/prepare-prefix.sh) that the test points at a
// pseudo-terminal or at nothing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/wine_settings.h"
#include "support/expected_wire.h"
#include "support/program_run.h"
#include "support/pseudo_terminal.h"
#include "support/test_locales.h"
#include "support/test_ports.h"

namespace tavrel::testing {
namespace {

using namespace std::chrono_literals;

// com3 through TAVREL_COM3, which names a device that is not there.
std::unique_ptr<ProgramRun> StartErase(const std::string& port) {
    return std::make_unique<ProgramRun>(
        std::vector<std::string>{"wine", WineSetting("TAVREL_WINDOWS_PROGRAM"), "--erase", port},
        std::map<std::string, std::string>{{"WINEDEBUG", "-all"}, {"TAVREL_COM3", kMissingDevice}});
}

// `--erase COM1` on the desktop the session belongs to, as a console on
// Windows always is: with no display, Wine keeps the program's windows
// where wineboot does not look for them at a session's end.
std::unique_ptr<ProgramRun> StartEraseInTheSession() {
    return std::make_unique<ProgramRun>(
        std::vector<std::string>{"wine", WineSetting("TAVREL_WINDOWS_PROGRAM"), "--erase", "COM1"},
        std::map<std::string, std::string>{{"WINEDEBUG", "-all"}, {"DISPLAY", WineSetting("DISPLAY")}});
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

// What Windows can tell apart is worded so: a folder where the port should
// be is no serial port, and a device there that is none (a socket, a
// terminal: Wine says ERROR_NO_SUCH_DEVICE) is as good as no port, with the
// ports present and the way to reach one; never "in use by another program".
TEST_F(WineTerminalErase, AComPortLeadingToAFolderOrToNoPortIsWordedAsWhatItIs) {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("tavrel-wine-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "folder");
    // A socket's node stays once it is bound, with nothing listening.
    const std::string socketPath = (scratch / "socket").string();
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << socketPath;
    close(socketFd);
    const struct {
        std::string target;
        std::string says;
    } cases[] = {
        {(scratch / "folder").string(), "COM1 is not a serial port: it is a folder."},
        {socketPath, "This computer has no COM1."},
    };
    for (const auto& c : cases) {
        WireComPort(1, c.target);
        const auto run = StartErase("COM1");
        EXPECT_EQ(run->ExitStatus(30s), 3) << c.target;
        const std::string errors = run->Errors();
        EXPECT_EQ(Lines(errors).front(), "tavrel: Error: Can not open COM1.") << errors;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_NE(errors.find("Serial ports present:"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("in use"), std::string::npos) << errors;
    }
    WireComPort(1, kMissingDevice);
    std::filesystem::remove_all(scratch);
}

// Wine's own session end during --erase reaches the program's hidden window.
// Before the last packet it is refused (wineboot ends with 1, nothing ended)
// and the sequence goes out whole; after it the session may end, and the
// program ends once the port is released, without waiting for the reboot or
// saying the notice; status 0, since the calculator has the whole sequence.
TEST_F(WineTerminalErase, TheSessionEndIsRefusedBeforeTheLastPacketAndAfterItEndsTheRunAtOnce) {
    PseudoTerminal far;
    WireComPort(1, far.Path());
    const auto run = StartEraseInTheSession();
    ASSERT_GE(far.WaitForBytes(2, 30s).size(), 2u) << run->Errors();
    EXPECT_EQ(EndTheWineSession(), 1) << "the session end was not refused";
    EXPECT_LT(far.ArrivalsSoFar().size(), 53u) << "the last packet went out before the session end was asked";
    ASSERT_EQ(far.WaitForBytes(57, 15s).size(), 57u) << "the refused session end cut the run";
    EXPECT_EQ(EndTheWineSession(), 0) << "after the last packet the session end was refused";
    EXPECT_EQ(run->ExitStatus(10s), 0) << run->Errors();
    ByteString received;
    for (const auto& a : far.WaitForBytes(58, 1s)) received.push_back(a.byte);
    EXPECT_EQ(received, ExpectedWire());
    const auto lines = Lines(run->Output());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "By now, your HP49 should have beeped and rebooted."), lines.end())
        << "the wait for the reboot went on to its notice";
    EXPECT_FALSE(far.IsExclusive());
}

// A forced end of the session before the last packet stops the run as
// Ctrl-C does and ends with 128 + SIGTERM once the port is released.
TEST_F(WineTerminalErase, AForcedSessionEndBeforeTheLastPacketStopsTheRunAndEndsWith143) {
    PseudoTerminal far;
    WireComPort(1, far.Path());
    const auto run = StartEraseInTheSession();
    ASSERT_GE(far.WaitForBytes(2, 30s).size(), 2u) << run->Errors();
    ForceTheSessionEnd("TavrelSessionWatch");
    EXPECT_EQ(run->ExitStatus(10s), 143) << run->Errors();
    const std::size_t sent = far.ArrivalsSoFar().size();
    EXPECT_LT(sent, 53u) << "the run was not stopped before the last packet";
    EXPECT_FALSE(far.IsExclusive());
    const auto errors = Lines(run->Errors());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(),
              "tavrel: Erase cancelled on COM1: the calculator did not get the whole sequence, so Port 0 may not have "
              "been erased.");
}

// A copy of the program whose manifest asks for no UTF-8 code page, as
// Windows before 10 1903 reads every manifest: the name of the setting is
// changed in the copy's bytes, its length kept.
std::string CopyWithoutTheUtf8CodePage(const std::string& folder) {
    std::ifstream in(WineSetting("TAVREL_WINDOWS_PROGRAM"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string setting = "activeCodePage", unknown = "inactiveCodePg";
    std::size_t renamed = 0;
    for (std::size_t at = bytes.find(setting); at != std::string::npos; at = bytes.find(setting, at)) {
        bytes.replace(at, setting.size(), unknown);
        ++renamed;
    }
    if (renamed == 0) throw std::runtime_error("the program's manifest asks for no code page");
    const std::string copy = folder + "/tavrel.exe";
    std::ofstream(copy, std::ios::binary) << bytes;
    return copy;
}

// Where the process code page is not UTF-8 the program speaks English, and
// asks the system for its reason in English too, so that no line mixes two
// languages: here in a French session, whose system reason would be French.
TEST_F(WineTerminalErase, WithoutAUtf8CodePageAFrenchAnswerIsEnglishThroughout) {
    struct Folder {
        char path[32] = "/tmp/tavrel-legacy-XXXXXX";
        Folder() {
            if (mkdtemp(path) == nullptr) throw std::runtime_error("cannot make a folder");
        }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    const std::string copy = CopyWithoutTheUtf8CodePage(folder.path);
    const std::map<std::string, std::string> french =
        InLocale("fr_FR.UTF-8", {{"WINEDEBUG", "-all"}, {"LC_ALL", "fr_FR.UTF-8"}, {"TAVREL_COM3", "COM9"}});
    const struct {
        std::string program;
        std::string heading, firstError, systemWords;
    } cases[] = {
        {WineSetting("TAVREL_WINDOWS_PROGRAM"), "Effacement du Port 0 de la HP49 sur com3",
         "tavrel: Erreur\u00A0: impossible d'ouvrir com3.", "Fichier introuvable, erreur 2."},
        {copy, "Erasing Port 0 of HP49 on com3", "tavrel: Error: Can not open com3.",
         "(System: File not found, error 2.)"},
    };
    for (const auto& c : cases) {
        ProgramRun run({"wine", c.program, "--erase", "com3"}, french);
        EXPECT_EQ(run.ExitStatus(30s), 3) << c.program;
        const auto output = Lines(run.Output()), errors = Lines(run.Errors());
        ASSERT_FALSE(output.empty()) << c.program;
        ASSERT_FALSE(errors.empty()) << c.program;
        EXPECT_EQ(output.front(), c.heading);
        EXPECT_EQ(errors.front(), c.firstError);
        EXPECT_NE(run.Errors().find(c.systemWords), std::string::npos) << c.program << ":\n" << run.Errors();
    }
}

}  // namespace
}  // namespace tavrel::testing
