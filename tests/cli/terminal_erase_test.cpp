// The built program's terminal face on Linux, with no display: tavrel --erase
// against a pseudo-terminal standing in for the calculator, and tavrel
// --list-ports over a fixture tree. The far end judges the wire.
#include <gtest/gtest.h>

#include <locale.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cstring>
#include <regex>

#include "erase_link/serial_line.h"
#include "support/expected_wire.h"
#include "support/port_holder.h"
#include "support/program_run.h"
#include "support/pseudo_terminal.h"
#include "support/sysfs_tree.h"
#include "support/test_locales.h"
#include "support/test_ports.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::Arrival;
using testing::InLocale;
using testing::kMissingDevice;
using testing::ProgramRun;
using testing::PseudoTerminal;

constexpr const char* kNotice = "By now, your HP49 should have beeped and rebooted.";
constexpr const char* kCancelled =
    "tavrel: Erase cancelled on com1: the calculator did not get the whole sequence, so Port 0 may not have been "
    "erased.";

// Where each send begins on the wire and the pauses before it, in ms: 26
// characters of status text 100 ms apart, packet A (27 bytes) 500 ms before
// packet B (4 bytes); the notice 4000 ms after that.
struct SendStart {
    std::size_t byte;
    long long pausesBefore;
};
std::vector<SendStart> SendStarts() {
    std::vector<SendStart> starts;
    for (std::size_t i = 0; i < 26; ++i) starts.push_back({i, 100 * static_cast<long long>(i)});
    starts.push_back({26, 2600});
    starts.push_back({53, 3100});
    return starts;
}
constexpr long long kPausesBeforeNotice = 7100;
// Time is measured from the first byte's arrival: a late read of it makes
// every later figure look early by as much. Reads late elsewhere only make
// gaps look longer.
constexpr auto kFirstReadSlack = 50ms;

std::map<std::string, std::string> PortsWith(const std::string& com1) {
    return {{"TAVREL_COM1", com1}, {"TAVREL_COM2", kMissingDevice}, {"TAVREL_COM3", kMissingDevice}};
}

std::unique_ptr<ProgramRun> Start(const std::vector<std::string>& arguments, const std::string& com1) {
    std::vector<std::string> command{TAVREL_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return std::make_unique<ProgramRun>(command, PortsWith(com1));
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

ByteString BytesOf(const std::vector<Arrival>& arrivals) {
    ByteString bytes;
    for (const auto& a : arrivals) bytes.push_back(a.byte);
    return bytes;
}

// One whole run into pipes, judged at both ends: the wire, the pauses, the
// lines printed and the status.
TEST(TerminalErase, AWholeRunPutsTheSequenceOnTheLineWithNoShortPauseAndPlainLines) {
    PseudoTerminal far;
    const auto run = Start({"--erase", "com1"}, far.Path());
    EXPECT_EQ(run->ExitStatus(20s), 0) << run->Errors();
    const auto arrivals = far.WaitForBytes(57, 1s);
    EXPECT_EQ(BytesOf(arrivals), testing::ExpectedWire());

    ASSERT_EQ(arrivals.size(), 57u);
    const Clock::time_point first = arrivals.front().at;
    for (const SendStart& send : SendStarts()) {
        EXPECT_GE(arrivals[send.byte].at - first, std::chrono::milliseconds(send.pausesBefore) - kFirstReadSlack)
            << "send starting at byte " << send.byte;
    }
    const auto notice = run->OutputLineAt(kNotice);
    ASSERT_TRUE(notice);
    EXPECT_GE(*notice - first, std::chrono::milliseconds(kPausesBeforeNotice) - kFirstReadSlack);

    const std::vector<std::string> expected = {
        "Erasing Port 0 of HP49 on com1",
        "Device: " + far.Path() + " (set by TAVREL_COM1)",
        "Sent the status text.",
        "Sent packet A.",
        "Sent packet B. Waiting for the calculator to reboot.",
        kNotice,
    };
    const std::string output = run->Output();
    EXPECT_EQ(Lines(output), expected);
    for (const char c : output) {
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "control character " << int(c);
    }
    EXPECT_EQ(run->Errors(), "");
}

// What a terminal was sent, as text.
std::string TextOf(const std::vector<Arrival>& arrivals) {
    std::string text;
    for (const auto& a : arrivals) text.push_back(static_cast<char>(a.byte));
    return text;
}

// On a terminal the progress is one line, redrawn in place, that ends with
// the notice on a line of its own.
TEST(TerminalErase, OnATerminalTheProgressIsOneLineRedrawnInPlace) {
    PseudoTerminal far, terminal;
    ProgramRun run({TAVREL_PROGRAM, "--erase", "com1"}, PortsWith(far.Path()), terminal.Path());
    EXPECT_EQ(run.ExitStatus(20s), 0) << run.Errors();
    // The program has ended: everything it wrote is at the masters, and read
    // once their readers have caught up, however late.
    EXPECT_EQ(far.ArrivalsSoFar().size(), 57u);
    const std::string shown = TextOf(terminal.ArrivalsSoFar());

    const std::vector<std::string> lines = Lines(shown);
    ASSERT_EQ(lines.size(), 4u) << shown;
    EXPECT_EQ(lines[0], "Erasing Port 0 of HP49 on com1");
    EXPECT_EQ(lines[3], kNotice);
    std::vector<std::string> drawn;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = lines[2].find('\r', start);
        const std::string one = lines[2].substr(start, end == std::string::npos ? end : end - start);
        if (!one.empty()) drawn.push_back(one.substr(0, one.find_last_not_of(' ') + 1));
    }
    ASSERT_GE(drawn.size(), 3u) << lines[2];
    EXPECT_EQ(lines[2].front(), '\r');
    EXPECT_EQ(drawn.front().substr(0, 4), "[---") << drawn.front();
    EXPECT_NE(drawn.front().find("%  Sending the erase sequence... "), std::string::npos) << drawn.front();
    EXPECT_NE(std::find_if(drawn.begin(), drawn.end(),
                           [](const std::string& d) { return d.find("%  Waiting for the calculator to reboot... ") != std::string::npos; }),
              drawn.end());
    EXPECT_EQ(drawn.back(), "[################] 100%  Done.");
}

// The characters of a UTF-8 text, each a column on the terminal.
std::size_t Columns(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// French is the widest of our languages. A redraw wider than the terminal
// wraps, and the next one leaves its first part behind as a stale line: each
// one stays within the line, with the bar shortened, and where even the
// shortest bar cannot fit, the steps come as plain lines.
TEST(TerminalErase, TheProgressFitsTheTerminalsWidthInFrench) {
    const struct {
        unsigned short columns;
        bool redrawn;  // one line redrawn in place, else the steps as lines
    } cases[] = {{80, true}, {40, false}};
    for (const auto& c : cases) {
        PseudoTerminal far, terminal;
        terminal.SetColumns(c.columns);
        std::map<std::string, std::string> environment = PortsWith(far.Path());
        environment.insert({"TAVREL_LOCALEDIR", ""});
        ProgramRun run({TAVREL_PROGRAM, "--erase", "com1"}, InLocale("fr_FR.UTF-8", environment), terminal.Path());
        EXPECT_EQ(run.ExitStatus(20s), 0) << run.Errors();
        EXPECT_EQ(far.ArrivalsSoFar().size(), 57u);
        const std::string shown = TextOf(terminal.ArrivalsSoFar());

        const std::vector<std::string> lines = Lines(shown);
        ASSERT_GE(lines.size(), 4u) << shown;
        EXPECT_EQ(lines[0], "Effacement du Port 0 de la HP49 sur com1") << c.columns;
        // A plain line may wrap; a line drawn over may not.
        std::size_t redraws = 0;
        for (const std::string& line : lines) {
            if (line.find('\r') == std::string::npos) continue;
            for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
                end = line.find('\r', start);
                const std::string drawn = line.substr(start, end == std::string::npos ? end : end - start);
                EXPECT_LT(Columns(drawn), c.columns) << c.columns << " columns: " << drawn;
                if (end != std::string::npos) ++redraws;
            }
        }
        if (c.redrawn) {
            ASSERT_EQ(lines.size(), 4u) << shown;
            EXPECT_GE(redraws, 3u) << lines[2];
            // The last line drawn, before the return that parks the cursor at its start.
            std::string last = lines[2].substr(0, lines[2].find_last_not_of('\r') + 1);
            last = last.substr(last.rfind('\r') + 1);
            EXPECT_EQ(last.substr(0, 2), "[#") << last;
            EXPECT_NE(last.find("] 100%  Termin\xc3\xa9."), std::string::npos) << last;
        } else {
            EXPECT_EQ(redraws, 0u) << shown;
            const std::vector<std::string> steps(lines.begin() + 2, lines.end() - 1);
            EXPECT_EQ(steps, (std::vector<std::string>{"Texte d'\xc3\xa9tat envoy\xc3\xa9.", "Paquet A envoy\xc3\xa9.",
                                                       "Paquet B envoy\xc3\xa9. La calculatrice red\xc3\xa9marre."}));
        }
    }
}

// A tmux server of the window's own, on a socket of its own (one server
// still going away after kill-server would otherwise answer the next
// window's start, and refuse it), with one window
// of the given size that runs the program from a shell, which then says
// "ended with" its exit status; the window stays, with what it showed.
// Ended with the test.
class TmuxWindow {
public:
    static constexpr const char* kEndedWith = "ended with ";

    TmuxWindow(const std::vector<std::string>& program, const std::map<std::string, std::string>& environment,
               int columns, int rows)
        : socket_("tavrel-test-" + std::to_string(getpid()) + "-" + std::to_string(++windowsMade_)) {
        std::string command;
        for (const std::string& word : program) command += "'" + word + "' ";
        command += std::string("; echo \"") + kEndedWith + "$?\"";
        // The server takes the environment of the client that starts it.
        ProgramRun start({"tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "erase", "-x",
                          std::to_string(columns), "-y", std::to_string(rows), command, ";", "set-option", "-g",
                          "remain-on-exit", "on"},
                         environment);
        started_ = start.ExitStatus(10s) == 0;
    }
    ~TmuxWindow() { Tmux("kill-server"); }
    TmuxWindow(const TmuxWindow&) = delete;
    TmuxWindow& operator=(const TmuxWindow&) = delete;

    bool Started() const { return started_; }

    // Every line the window has shown, its own history included, as a
    // person reads it: rows that tmux wrapped joined again (or each row on
    // its own), trailing blanks and empty rows left out.
    std::vector<std::string> Lines(bool joined = true) const {
        std::vector<std::string> lines;
        const std::string screen = Tmux(std::string("capture-pane -p ") + (joined ? "-J " : "") + "-S - -t erase");
        for (std::size_t start = 0, end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = screen.substr(start, end - start);
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty() && line.rfind("Pane is dead", 0) != 0 && line.rfind(kEndedWith, 0) != 0) {
                lines.push_back(line);
            }
            if (line.rfind(kEndedWith, 0) == 0) ended_ = std::stoi(line.substr(std::strlen(kEndedWith)));
        }
        return lines;
    }

    void Resize(int columns) const { Tmux("resize-window -t erase -x " + std::to_string(columns)); }
    // The program's exit status, once the shell has said it.
    std::optional<int> Ended() const {
        Lines();
        return ended_;
    }

private:
    std::string Tmux(const std::string& arguments) const {
        const std::string command = "tmux -L " + socket_ + " " + arguments + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }

    static inline int windowsMade_ = 0;
    std::string socket_;
    bool started_ = false;
    mutable std::optional<int> ended_;
};

// Waits for what the window shows to satisfy `shown`.
bool WaitForScreen(const TmuxWindow& window, const std::function<bool(const std::vector<std::string>&)>& shown,
                   std::chrono::seconds timeout) {
    for (const auto end = Clock::now() + timeout; Clock::now() < end; std::this_thread::sleep_for(20ms)) {
        if (shown(window.Lines())) return true;
    }
    return false;
}

// The progress line as the program draws it, whole: the bar, the percentage
// and a status.
bool IsProgressLine(const std::string& line) {
    static const std::regex whole(
        R"(\[[#-]+\] +[0-9]+%  (Sending the erase sequence\.\.\. [0-9]+ seconds? left|)"
        R"(Waiting for the calculator to reboot\.\.\. [0-9]+ seconds? left|Stopping\.\.\.|Done\.))");
    return std::regex_match(line, whole);
}

// Narrowed mid-run, a terminal that rewraps what it shows (tmux here, VTE
// alike) has the progress line drawn at the old width over several rows; a
// redraw must leave none of them behind, whether every line of the run still
// fits (68 columns) or the steps come as lines instead (40). Read off the
// screen as a person reads it.
TEST(TerminalErase, NarrowedMidRunTheTerminalKeepsNoStaleProgressLine) {
    if (system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs tmux";
    const struct {
        int columns;
        std::vector<std::string> shownAtTheEnd;  // between the heading and the notice
    } cases[] = {
        {68, {"[################] 100%  Done."}},
        {40, {"Sent the status text.", "Sent packet A.", "Sent packet B. Waiting for the calculator to reboot."}},
    };
    for (const auto& c : cases) {
        PseudoTerminal far;
        const TmuxWindow window({TAVREL_PROGRAM, "--erase", "com1"}, PortsWith(far.Path()), 80, 24);
        ASSERT_TRUE(window.Started()) << "tmux did not start";
        const std::vector<std::string> heading = {"Erasing Port 0 of HP49 on com1",
                                                  "Device: " + far.Path() + " (set by TAVREL_COM1)"};
        // The line as drawn on 80 columns: wider than the window will be.
        const auto drawnWide = [&](const std::vector<std::string>& lines) {
            return lines.size() == 3 && IsProgressLine(lines[2]) && lines[2].size() > 68;
        };
        ASSERT_TRUE(WaitForScreen(window, drawnWide, 10s)) << c.columns;
        window.Resize(c.columns);

        // Redrawn at the new width: a row that is a whole progress line
        // which fits it, or the first step as a line.
        const auto redrawn = [&](const std::vector<std::string>&) {
            const std::vector<std::string> rows = window.Lines(false);
            return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
                return (IsProgressLine(row) && row.size() < static_cast<std::size_t>(c.columns)) ||
                       row == c.shownAtTheEnd.front();
            });
        };
        ASSERT_TRUE(WaitForScreen(window, redrawn, 10s)) << c.columns;
        std::vector<std::string> shown = window.Lines();
        ASSERT_GE(shown.size(), 2u) << c.columns;
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2), heading) << c.columns;
        for (std::size_t i = 2; i < shown.size(); ++i) {
            const bool step = std::find(c.shownAtTheEnd.begin(), c.shownAtTheEnd.end(), shown[i]) != c.shownAtTheEnd.end();
            EXPECT_TRUE(step || (IsProgressLine(shown[i]) && i + 1 == shown.size()))
                << c.columns << " columns, a stale line: " << shown[i];
        }

        std::optional<int> status;
        for (const auto end = Clock::now() + 30s; !(status = window.Ended()) && Clock::now() < end;) {
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_EQ(status, 0) << c.columns;
        std::vector<std::string> expected = heading;
        expected.insert(expected.end(), c.shownAtTheEnd.begin(), c.shownAtTheEnd.end());
        expected.push_back(kNotice);
        EXPECT_EQ(window.Lines(), expected) << c.columns << " columns";
        EXPECT_EQ(far.ArrivalsSoFar().size(), 57u) << c.columns;
    }
}

TEST(TerminalErase, APortThatCannotBeUsedEndsWithItsErrorAndStatusThree) {
    const struct {
        std::vector<std::string> arguments;
        const char* firstLine;
    } cases[] = {
        {{"--erase", "com3"}, "tavrel: Error: Can not open com3."},
        {{"--erase", kMissingDevice}, "tavrel: Error: Can not open /nonexistent/tavrel-test-port."},
        {{"--erase", "/dev/null"}, "tavrel: Error: Can not configure /dev/null."},
    };
    for (const auto& c : cases) {
        const auto run = Start(c.arguments, kMissingDevice);
        EXPECT_EQ(run->ExitStatus(10s), 3) << c.arguments[1];
        EXPECT_EQ(FirstLine(run->Errors()), c.firstLine);
        EXPECT_NE(run->Errors().find("\n\n"), std::string::npos) << "the explanation follows a blank line";
    }
}

// Named by its device, a port is said once: in the heading, and in the
// sentence that says who holds it.
TEST(TerminalErase, APortNamedByItsDeviceIsSaidOnce) {
    PseudoTerminal far;
    const testing::PortHolder holder(far.Path(), testing::PortHolder::Way::Flock);
    ASSERT_TRUE(holder.Holding());
    const auto run = Start({"--erase", far.Path()}, kMissingDevice);
    EXPECT_EQ(run->ExitStatus(10s), 3) << run->Errors();
    EXPECT_EQ(Lines(run->Output()), std::vector<std::string>{"Erasing Port 0 of HP49 on " + far.Path()});
    const std::vector<std::string> errors = Lines(run->Errors());
    ASSERT_GE(errors.size(), 3u) << run->Errors();
    EXPECT_EQ(errors[0], "tavrel: Error: Can not open " + far.Path() + ".");
    EXPECT_EQ(errors[2], far.Path() + " is in use by tavrel-holder (process " + std::to_string(holder.Pid()) +
                             "). Close that program, or wait until it is done, then try again.");
}

// A device whose name holds a line feed, a tab, an escape sequence and a
// byte that is not UTF-8 (a link to a pseudo-terminal, named so): every line
// that names it shows those written out, on the line where it stands.
TEST(TerminalErase, AnOddDeviceNameIsShownWrittenOutOnItsOwnLine) {
    PseudoTerminal far;
    std::string folder = (std::filesystem::temp_directory_path() / "tavrel-odd-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string link = folder + "/odd\nname\t\x1b[31mred\xff";
    const std::string shown = folder + "/odd\\nname\\t\\x1b[31mred\\xff";
    ASSERT_EQ(symlink(far.Path().c_str(), link.c_str()), 0);
    const testing::PortHolder holder(far.Path(), testing::PortHolder::Way::Flock);
    ASSERT_TRUE(holder.Holding());

    const auto erase = Start({"--erase", "com1"}, link);
    EXPECT_EQ(erase->ExitStatus(10s), 3) << erase->Errors();
    const auto listing = Start({"--list-ports"}, link);
    EXPECT_EQ(listing->ExitStatus(10s), 0) << listing->Errors();
    std::filesystem::remove_all(folder);

    EXPECT_EQ(Lines(erase->Output()), (std::vector<std::string>{"Erasing Port 0 of HP49 on com1",
                                                                "Device: " + shown + " (set by TAVREL_COM1)"}));
    const std::vector<std::string> errors = Lines(erase->Errors());
    ASSERT_GE(errors.size(), 3u) << erase->Errors();
    EXPECT_EQ(errors[2], "com1 (" + shown + ") is in use by tavrel-holder (process " + std::to_string(holder.Pid()) +
                             "). Close that program, or wait until it is done, then try again.");
    const std::vector<std::string> listed = Lines(listing->Output());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "com1: " + shown + " (set by TAVREL_COM1)"), listed.end())
        << listing->Output();
    for (const std::string& text : {erase->Output(), erase->Errors(), listing->Output()}) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7f)) << "byte " << int(byte) << " in:\n" << text;
        }
    }
}

TEST(TerminalErase, ALineThatFailsMidRunEndsWithTheWriteErrorAndStatusFour) {
    PseudoTerminal far;
    const auto run = Start({"--erase", "com1"}, far.Path());
    ASSERT_GE(far.WaitForBytes(2, 5s).size(), 2u);
    far.CloseMaster();
    EXPECT_EQ(run->ExitStatus(10s), 4);
    EXPECT_EQ(FirstLine(run->Errors()), "tavrel: Error: Can not write to com1.");
}

// Every signal that would end the program unhandled is taken as Ctrl-C is:
// never a silent end that leaves the port marked for a program long gone.
TEST(TerminalErase, ASignalBeforeTheLastPacketStopsTheRunAndReleasesThePort) {
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130},  {SIGTERM, 143}, {SIGHUP, 129},  {SIGQUIT, 131},
                 {SIGALRM, 142}, {SIGUSR1, 138}, {SIGUSR2, 140}, {SIGRTMIN + 1, 128 + SIGRTMIN + 1}};
    for (const auto& c : cases) {
        PseudoTerminal far;
        const auto run = Start({"--erase", "com1"}, far.Path());
        ASSERT_GE(far.WaitForBytes(2, 5s).size(), 2u);
        run->Signal(c.signal);
        EXPECT_EQ(run->ExitStatus(5s), c.status) << c.signal;
        std::this_thread::sleep_for(300ms);
        EXPECT_LT(far.Arrivals().size(), 26u) << "nothing more is sent once stopped";
        EXPECT_EQ(Lines(run->Errors()), std::vector<std::string>{kCancelled});
        EXPECT_FALSE(far.IsExclusive()) << "the exclusive mark goes with the port";
        testing::PointPortAt(1, far.Path());
        EXPECT_NO_THROW(SerialLine::Open("com1")->Close()) << "the port is free for the next program";
        testing::PointAllPortsAtMissingDevices();
    }
}

// A signal the program was started with ignored stays ignored, as whoever
// started it so wants: SIGHUP under nohup, SIGINT in a script's background
// job. Sent during the status text and again during packet A, it stops
// nothing.
TEST(TerminalErase, ASignalIgnoredFromTheStartLeavesTheRunToGoOnWhole) {
    const struct {
        std::vector<std::string> startedBy;
        int signal;
    } cases[] = {
        {{"nohup"}, SIGHUP},
        {{"sh", "-c", "trap '' INT; exec \"$0\" \"$@\""}, SIGINT},
    };
    for (const auto& c : cases) {
        PseudoTerminal far;
        std::vector<std::string> command = c.startedBy;
        command.insert(command.end(), {TAVREL_PROGRAM, "--erase", "com1"});
        ProgramRun run(command, PortsWith(far.Path()));
        ASSERT_GE(far.WaitForBytes(2, 5s).size(), 2u) << c.startedBy[0];
        run.Signal(c.signal);
        ASSERT_GE(far.WaitForBytes(27, 10s).size(), 27u) << c.startedBy[0];
        run.Signal(c.signal);
        EXPECT_EQ(run.ExitStatus(20s), 0) << c.startedBy[0] << ": " << run.Errors();
        EXPECT_EQ(BytesOf(far.WaitForBytes(57, 1s)), testing::ExpectedWire()) << c.startedBy[0];
        const std::vector<std::string> lines = Lines(run.Output());
        ASSERT_FALSE(lines.empty()) << c.startedBy[0];
        EXPECT_EQ(lines.back(), kNotice) << c.startedBy[0];
        EXPECT_EQ(run.Errors(), "") << c.startedBy[0];
    }
}

// Whether a thread of the process sleeps in poll(): the run's line waiting
// for room to write. Nothing else in a run on a pseudo-terminal polls: a
// pause sleeps on a clock, the terminal's loop in sigtimedwait.
bool WaitsInPoll(pid_t pid) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
        std::ifstream wchan(task.path() / "wchan");
        std::string where;
        if (std::getline(wchan, where) && where.find("poll") != std::string::npos) return true;
    }
    return false;
}

// With the line's output held, a Ctrl-C during packet A cuts that send short:
// the calculator has none of its bytes, and the owner is not told that it
// was sent. The test's reader holds the line once the status text is in,
// within the 100 ms before packet A; a reader kept from it longer by a busy
// machine let packet A through, and that try proves nothing: it is made
// again on a new line.
TEST(TerminalErase, AStopDuringAPacketTheLineDoesNotTakeLeavesItUntoldAsSent) {
    for (int attempt = 1;; ++attempt) {
        PseudoTerminal far;
        far.StopOutputAfter(26);  // the status text goes out; packet A finds the line held
        const auto run = Start({"--erase", "com1"}, far.Path());
        const auto end = Clock::now() + 10s;
        while (!WaitsInPoll(run->Pid()) && Clock::now() < end) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(far.OutputStopped());
        if (far.ArrivalsSoFar().size() > 26 && attempt < 3) continue;
        ASSERT_EQ(far.ArrivalsSoFar().size(), 26u) << "the line was held too late, " << attempt << " times";
        ASSERT_TRUE(WaitsInPoll(run->Pid())) << "packet A never waited for the line";
        run->Signal(SIGINT);
        EXPECT_EQ(run->ExitStatus(10s), 130) << run->Errors();
        const ByteString wire = testing::ExpectedWire();
        EXPECT_EQ(BytesOf(far.Arrivals()), ByteString(wire.begin(), wire.begin() + 26));
        EXPECT_EQ(Lines(run->Output()), (std::vector<std::string>{"Erasing Port 0 of HP49 on com1",
                                                                  "Device: " + far.Path() + " (set by TAVREL_COM1)",
                                                                  "Sent the status text."}));
        EXPECT_EQ(Lines(run->Errors()), std::vector<std::string>{kCancelled});
        return;
    }
}

// Stopped (Ctrl-Z) while the UART drains packet A, for longer than the
// send may take, then continued: the wire went on meanwhile and took it
// all, so the line is no stalled one, however late the program looks.
TEST(TerminalErase, AProgramStoppedWhileTheUartDrainsGoesOnWhole) {
    PseudoTerminal far;
    auto environment = PortsWith(far.Path());
#ifdef TAVREL_PROGRAM_EMULATED
    environment["QEMU_SET_ENV"] = std::string("LD_PRELOAD=") + TAVREL_UART_QUEUE_SHIM;
#else
    environment["LD_PRELOAD"] = TAVREL_UART_QUEUE_SHIM;
#endif
    environment["ASAN_OPTIONS"] = "verify_asan_link_order=0";
    ProgramRun run({TAVREL_PROGRAM, "--erase", "com1"}, environment);
    // Packet A has just been written: its 27 bytes take 28 ms on the wire.
    ASSERT_GE(far.WaitForBytes(27, 10s).size(), 27u);
    run.Signal(SIGSTOP);
    // Longer than the send's bound: the bytes' wire time and a second.
    std::this_thread::sleep_for(1500ms);
    run.Signal(SIGCONT);
    EXPECT_EQ(run.ExitStatus(15s), 0) << run.Errors();
    EXPECT_EQ(BytesOf(far.WaitForBytes(57, 2s)), testing::ExpectedWire());
    EXPECT_EQ(run.Errors(), "");
}

// A standard output that takes nothing (a full disk): the run goes on whole,
// what could not be shown is said once it ends, and the status is the run's.
TEST(TerminalErase, ProgressThatCannotBeWrittenIsSaidAndAWholeRunEndsWithZero) {
    PseudoTerminal far;
    ProgramRun run({"sh", "-c", "exec \"$0\" --erase com1 >/dev/full", TAVREL_PROGRAM}, PortsWith(far.Path()));
    EXPECT_EQ(run.ExitStatus(15s), 0);
    EXPECT_EQ(BytesOf(far.WaitForBytes(57, 2s)), testing::ExpectedWire());
    EXPECT_EQ(run.Errors(), "tavrel: cannot write to the standard output: No space left on device\n");
}

// The terminal the owner types into, under every name it goes by, is no
// serial port: refused before anything is sent or any setting changes.
TEST(TerminalErase, TheTerminalItWasStartedFromIsRefusedUnderAnyName) {
#ifdef TAVREL_PROGRAM_EMULATED
    // A terminal tells the session it controls (TIOCGSID), which qemu's
    // user-mode emulation does not pass on as the kernel answers it.
    GTEST_SKIP() << "user-mode emulation does not tell a terminal's session";
#endif
    PseudoTerminal terminal;
    const termios before = terminal.Settings();
    for (const std::string& name : {std::string("/dev/tty"), std::string("/dev/stdin"), terminal.Path()}) {
        // A session of its own whose controlling terminal is the pty, as a
        // shell's is: standard input and output on it, errors into the pipe.
        ProgramRun run({"sh", "-c", "exec setsid --ctty --wait \"$0\" --erase \"$1\" <\"$2\" >\"$2\"", TAVREL_PROGRAM,
                        name, terminal.Path()},
                       PortsWith(kMissingDevice));
        EXPECT_EQ(run.ExitStatus(10s), 3) << name << ": " << run.Errors();
        EXPECT_EQ(FirstLine(run.Errors()), "tavrel: Error: Can not configure " + name + ".") << name;
        EXPECT_NE(run.Errors().find(name + " is not a serial port: it is the terminal this program was started from"),
                  std::string::npos)
            << run.Errors();
        const ByteString shown = BytesOf(terminal.ArrivalsSoFar());
        EXPECT_EQ(std::search(shown.begin(), shown.end(), testing::kPacketB.begin(), testing::kPacketB.end()), shown.end()) << name;
        EXPECT_EQ(std::string(shown.begin(), shown.end()).find("Please Wait."), std::string::npos) << name;
        const termios after = terminal.Settings();
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before)) << name;
        EXPECT_EQ(after.c_lflag, before.c_lflag) << name;
        EXPECT_EQ(after.c_iflag, before.c_iflag) << name;
    }
}

TEST(TerminalErase, ASignalAfterTheLastPacketLetsTheCountdownRunToItsEnd) {
    for (const int signal : {SIGINT, SIGQUIT}) {
        PseudoTerminal far;
        const auto run = Start({"--erase", "com1"}, far.Path());
        ASSERT_EQ(far.WaitForBytes(57, 10s).size(), 57u);
        run->Signal(signal);
        EXPECT_EQ(run->ExitStatus(10s), 0) << signal;
        EXPECT_EQ(Lines(run->Output()).back(), kNotice) << signal;
        EXPECT_EQ(run->Errors(), "") << signal;
    }
}

// A locale made for the test in a folder of its own (LOCPATH), so that it
// needs nothing of the machine's: "fr_FR" in "ISO-8859-1" is fr_FR.ISO-8859-1.
class PrivateLocale {
public:
    PrivateLocale(const std::string& language, const std::string& characterSet)
        : name_(language + "." + characterSet) {
        std::string pattern = std::filesystem::temp_directory_path() / "tavrel-locale-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        const std::string make = "localedef -i " + language + " -f " + characterSet + " '" +
                                 (folder_ / name_).string() + "' 2>/dev/null";
        made_ = system(make.c_str()) == 0 && std::filesystem::is_directory(folder_ / name_);
    }
    ~PrivateLocale() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PrivateLocale(const PrivateLocale&) = delete;
    PrivateLocale& operator=(const PrivateLocale&) = delete;

    bool Made() const { return made_; }
    const std::string& Name() const { return name_; }
    std::string Folder() const { return folder_.string(); }

    // The system's own words for an errno value in this locale, as strerror
    // gives them to a program that runs in it. Looked up in a child process:
    // the C library keeps what it loads for a locale from LOCPATH for good,
    // which the leak checker of a sanitized build would take for ours.
    std::string SystemWords(int code) const {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return {};
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            setenv("LOCPATH", Folder().c_str(), 1);
            if (const locale_t locale = newlocale(LC_ALL_MASK, name_.c_str(), nullptr)) {
                const std::string words = strerror_l(code, locale);
                [[maybe_unused]] const ssize_t written = write(pipeEnds[1], words.data(), words.size());
            }
            _exit(0);
        }
        close(pipeEnds[1]);
        std::string words;
        char buffer[256];
        for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) words.append(buffer, got);
        close(pipeEnds[0]);
        if (child > 0) waitpid(child, nullptr, 0);
        return words;
    }

    // An owner's environment in this locale alone: no LANGUAGE, and the
    // program finds its catalogues where it was built.
    std::map<std::string, std::string> Environment(std::map<std::string, std::string> environment) const {
        environment.insert({{"LOCPATH", Folder()},
                            {"LANG", name_},
                            {"LC_ALL", ""},
                            {"LC_MESSAGES", ""},
                            {"LC_CTYPE", ""},
                            {"LANGUAGE", ""},
                            {"TAVREL_LOCALEDIR", ""}});
        return environment;
    }

private:
    std::string name_;
    std::filesystem::path folder_;
    bool made_ = false;
};

// Whether the text holds a character as UTF-8 writes the Latin-1 range
// (0xC2 or 0xC3 and a continuation byte).
bool HasUtf8Latin1Letters(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]), next = static_cast<unsigned char>(text[i + 1]);
        if ((lead == 0xC2 || lead == 0xC3) && (next & 0xC0) == 0x80) return true;
    }
    return false;
}

bool HasEightBitBytes(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// In a Latin-1 locale every byte written is Latin-1: the program's own French
// and the system's reason in the same line alike.
TEST(TerminalErase, ALatin1LocaleGetsEveryLineInLatin1) {
    const PrivateLocale latin1("fr_FR", "ISO-8859-1");
    if (!latin1.Made()) GTEST_SKIP() << "localedef cannot make " << latin1.Name();
    ProgramRun run({TAVREL_PROGRAM, "--erase", "com1"}, latin1.Environment(PortsWith("/dev/null")));
    EXPECT_EQ(run.ExitStatus(10s), 3) << run.Errors();

    const std::string systemWords = latin1.SystemWords(ENOTTY);
    ASSERT_TRUE(HasEightBitBytes(systemWords)) << "the system's French has accents: " << systemWords;
    const std::string errors = run.Errors();
    EXPECT_EQ(FirstLine(errors), "tavrel: Erreur\xa0: impossible de configurer com1.");
    EXPECT_NE(errors.find("(Syst\xe8me\xa0: " + systemWords + ", erreur 25.)"), std::string::npos) << errors;
    EXPECT_NE(errors.find(" r\xe9gler /dev/null "), std::string::npos) << errors;
    EXPECT_FALSE(HasUtf8Latin1Letters(errors)) << errors;
    const std::string output = run.Output();
    EXPECT_EQ(Lines(output).at(1).substr(0, 14), "P\xe9riph\xe9rique\xa0:") << output;
    EXPECT_FALSE(HasUtf8Latin1Letters(output)) << output;
}

// A name is shown as the locale reads it: in Latin-1 its own bytes are its
// letters, and a UTF-8 name is what those bytes are there; in the C locale
// a byte beyond ASCII is no letter at all and is written out. Never another
// character in its place: no "?", no "--" for an em dash.
TEST(TerminalErase, NamesAndArgumentsAreShownAsTheLocaleReadsThem) {
    const PrivateLocale latin1("fr_FR", "ISO-8859-1");
    if (!latin1.Made()) GTEST_SKIP() << "localedef cannot make " << latin1.Name();
    const auto inC = [](std::map<std::string, std::string> environment) {
        environment.insert({{"LC_ALL", "C"}, {"LANG", "C"}, {"LANGUAGE", ""}});
        return environment;
    };
    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        std::vector<std::string> arguments;
        std::string shown;  // in the standard error, as bytes
    } cases[] = {
        {"Latin-1, its own name", latin1.Environment(PortsWith("/nonexistent/caf\xe9")), {"--erase", "com1"},
         "/nonexistent/caf\xe9"},
        {"Latin-1, a UTF-8 name", latin1.Environment(PortsWith("/nonexistent/caf\xc3\xa9")), {"--erase", "com1"},
         "/nonexistent/caf\xc3\xa9"},
        {"C, a UTF-8 name", inC(PortsWith("/nonexistent/caf\xc3\xa9")), {"--erase", "com1"},
         "/nonexistent/caf\\xc3\\xa9"},
        {"C, an em dash", inC(PortsWith(kMissingDevice)), {"\xe2\x80\x94" "erase", "com1"},
         "'\\xe2\\x80\\x94" "erase'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> command{TAVREL_PROGRAM};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        ProgramRun run(command, c.environment);
        run.ExitStatus(10s);
        EXPECT_NE(run.Errors().find(c.shown), std::string::npos) << c.what << ": " << run.Errors();
        EXPECT_EQ(run.Errors().find('?'), std::string::npos) << c.what << ": " << run.Errors();
    }
}

// In a language Tavrel has no catalogue for, its sentences are English, and
// so is the system's reason inside them: one language a line, not
// Portuguese words in an English sentence.
TEST(TerminalErase, InALanguageWithoutACatalogueTheSystemsReasonIsInEnglishToo) {
    const PrivateLocale portuguese("pt_BR", "UTF-8");
    if (!portuguese.Made()) GTEST_SKIP() << "localedef cannot make " << portuguese.Name();
    const std::string localeWords = portuguese.SystemWords(ENOENT);
    if (localeWords.empty() || localeWords == "No such file or directory") {
        GTEST_SKIP() << "the system has no Portuguese words for its reasons here";
    }
    ProgramRun erase({TAVREL_PROGRAM, "--erase", "com1"}, portuguese.Environment(PortsWith(kMissingDevice)));
    EXPECT_EQ(erase.ExitStatus(10s), 3) << erase.Errors();
    const std::string errors = erase.Errors();
    EXPECT_EQ(FirstLine(errors), "tavrel: Error: Can not open com1.");
    EXPECT_NE(errors.find("\n(System: No such file or directory, error 2.)\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find(localeWords), std::string::npos) << errors;

    // An answer that cannot be written says why in the same way.
    ProgramRun full({"sh", "-c", "exec \"$0\" --list-ports >/dev/full", TAVREL_PROGRAM},
                    portuguese.Environment(PortsWith(kMissingDevice)));
    EXPECT_EQ(full.ExitStatus(10s), 1);
    EXPECT_EQ(full.Errors(), "tavrel: cannot write to the standard output: No space left on device\n");
}

// The program with the real /sys and /dev replaced by a fixture tree, in a
// mount namespace of its own; nothing else sees it.
std::vector<std::string> InTree(const PortPlaces& places, const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"unshare", "-m", "sh", "-c",
                                     "mount --bind \"$0\" /sys && mount --bind \"$1\" /dev && shift && exec \"$@\"",
                                     places.sysfs, places.dev, TAVREL_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

TEST(ListPorts, ListsThePortsOfTheTreeItIsGivenAndWhatTheComPortsStandFor) {
    if (system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "needs a private mount namespace (root)";
    const struct {
        const char* name;
        std::function<void(testing::SysfsTree&)> build;
        std::vector<std::string> lines;
    } cases[] = {
        {"two ports",
         [](testing::SysfsTree& tree) {
             tree.AddOnBoard("ttyS0", "0");
             tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
             tree.AddStableName("usb-FTDI_A50285BI", "ttyUSB0");
             tree.AddOther("ttyAMA0", "uart-pl011");
         },
         {"/dev/ttyUSB0: FTDI FT232R USB UART (/dev/serial/by-id/usb-FTDI_A50285BI)",
          "/dev/ttyAMA0: serial port (uart-pl011)"}},
        {"none", [](testing::SysfsTree& tree) { tree.AddOnBoard("ttyS0", "0"); },
         {"No serial port is present on this computer."}},
    };
    for (const auto& c : cases) {
        testing::SysfsTree tree;
        c.build(tree);
        const PortPlaces places = tree.Places();
        ProgramRun program(InTree(places, {"--list-ports"}), PortsWith(kMissingDevice));
        EXPECT_EQ(program.ExitStatus(10s), 0) << c.name << ": " << program.Errors();
        std::vector<std::string> expected = c.lines;
        for (const char* port : {"com1", "com2", "com3"}) {
            expected.push_back(std::string(port) + ": " + kMissingDevice + " (set by TAVREL_COM" + std::string(1, port[3]) + ")");
        }
        EXPECT_EQ(Lines(program.Output()), expected) << c.name;
    }
}

// The README's advice, TAVREL_COM2 set to the adapter's /dev/serial/by-id
// name: the list and the heading of a run describe the adapter behind it.
TEST(ListPorts, AComPortSetToAStableNameIsDescribedByTheAdapterBehindIt) {
    if (system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "needs a private mount namespace (root)";
    testing::SysfsTree tree;
    tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
    tree.AddStableName("usb-FTDI_A50285BI", "ttyUSB0");
    std::map<std::string, std::string> ports = PortsWith(kMissingDevice);
    ports["TAVREL_COM2"] = "/dev/serial/by-id/usb-FTDI_A50285BI";  // as the program sees it, in the tree

    ProgramRun listing(InTree(tree.Places(), {"--list-ports"}), ports);
    EXPECT_EQ(listing.ExitStatus(10s), 0) << listing.Errors();
    EXPECT_EQ(Lines(listing.Output())[2], "com2: /dev/ttyUSB0: FTDI FT232R USB UART") << listing.Output();

    // The fixture's node leads to no hardware: the run ends at the open.
    ProgramRun erase(InTree(tree.Places(), {"--erase", "com2"}), ports);
    EXPECT_EQ(erase.ExitStatus(10s), 3) << erase.Errors();
    EXPECT_EQ(Lines(erase.Output()),
              (std::vector<std::string>{"Erasing Port 0 of HP49 on com2", "Device: /dev/ttyUSB0: FTDI FT232R USB UART"}));
}

}  // namespace
}  // namespace tavrel
