// What the program answers on its command line, before any window exists.
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tavrel/version.h"

namespace tavrel {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

enum class Stream { Output, Error };

TEST(InterpretCommandLine, AnswersEachArgumentOnOneStreamWithItsStatus) {
    const struct {
        std::vector<std::string> arguments;
        Stream stream;
        std::vector<std::string> fragments;
        int exitStatus;
    } cases[] = {
        {{"--version"}, Stream::Output, {"tavrel " TAVREL_VERSION "\n"}, 0},
        {{"--help"},
         Stream::Output,
         {"Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n", "User Bank 0", "Port 0", "HP49", "Terminal mode",
          "serial cable", "new ROM", "com1, com2 and com3", "For any other port, right-click",
          "choose the port in\nthe menu of the serial ports present", "TAVREL_COMN", "TAVREL_COM3",
          "ttyUSB* then ttyACM*", "system's COMN", "-h, --help", "0        normal end",
          "1        the display cannot be opened", "2        bad usage", "128+N", "--erase PORT", "--list-ports",
          "3        --erase: the port could not be opened or configured", "4        --erase: the line failed during the run",
          "(130 for Ctrl-C)"},
         0},
        {{"-h"}, Stream::Output, {"Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n", "User Bank 0", "-h, --help"}, 0},
        {{"--bogus"},
         Stream::Error,
         {"unknown argument '--bogus'", "Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n"},
         ExitBadUsage},
        {{"com1"}, Stream::Error, {"unknown argument 'com1'"}, ExitBadUsage},
        {{"-help"}, Stream::Error, {"unknown argument '-help'"}, ExitBadUsage},
        {{"-H"}, Stream::Error, {"unknown argument '-H'"}, ExitBadUsage},
        {{""}, Stream::Error, {"unknown argument ''"}, ExitBadUsage},
        {{"--version", "--help"}, Stream::Error, {"too many arguments, starting at '--help'", "Usage:"},
         ExitBadUsage},
        {{"--help", "--help"}, Stream::Error, {"too many arguments"}, ExitBadUsage},
        {{"--erase"}, Stream::Error, {"--erase needs a port"}, ExitBadUsage},
        {{"--erase", "com0"}, Stream::Error, {"no port 'com0'"}, ExitBadUsage},
        {{"--erase", "ttyUSB0"}, Stream::Error, {"no port 'ttyUSB0'"}, ExitBadUsage},
        {{"--erase", "com1", "com2"}, Stream::Error, {"too many arguments, starting at 'com2'"}, ExitBadUsage},
        {{"--list-ports", "com1"}, Stream::Error, {"too many arguments, starting at 'com1'"}, ExitBadUsage},
    };
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.arguments);
        const CommandLineOutcome outcome = InterpretCommandLine(c.arguments);
        EXPECT_FALSE(outcome.runWindow) << shown;
        EXPECT_EQ(outcome.exitStatus, c.exitStatus) << shown;
        const std::string& written =
            c.stream == Stream::Output ? outcome.standardOutput : outcome.standardError;
        const std::string& silent =
            c.stream == Stream::Output ? outcome.standardError : outcome.standardOutput;
        EXPECT_THAT(silent, IsEmpty()) << shown;
        for (const auto& fragment : c.fragments) EXPECT_THAT(written, HasSubstr(fragment)) << shown;
    }
}

TEST(InterpretCommandLine, ErrorsStartWithTheProgramNameAndEndWithTheOneUsageLine) {
    const CommandLineOutcome outcome = InterpretCommandLine({"--bogus"});
    EXPECT_THAT(outcome.standardError, StartsWith("tavrel: "));
    const std::string usage = "\nUsage: tavrel [--help | --version | --list-ports | --erase PORT]\n";
    ASSERT_GE(outcome.standardError.size(), usage.size());
    EXPECT_EQ(outcome.standardError.substr(outcome.standardError.size() - usage.size()), usage);
}

TEST(InterpretCommandLine, HAnswersAsHelpDoes) {
    const CommandLineOutcome help = InterpretCommandLine({"--help"});
    const CommandLineOutcome h = InterpretCommandLine({"-h"});
    EXPECT_EQ(h.standardOutput, help.standardOutput);
    EXPECT_EQ(h.exitStatus, help.exitStatus);
}

TEST(CannotOpenTheDisplay, NamesTheDisplayAndWhatWorksWithoutOne) {
    const struct {
        const char* display;
        const char* firstLine;
    } cases[] = {
        {nullptr, "tavrel: cannot open the display (DISPLAY is not set)\n"},
        {"", "tavrel: cannot open the display (DISPLAY is '')\n"},
        {":7", "tavrel: cannot open the display (DISPLAY is ':7')\n"},
        {"remote.example:0.1", "tavrel: cannot open the display (DISPLAY is 'remote.example:0.1')\n"},
    };
    for (const auto& c : cases) {
        const std::string text = CannotOpenTheDisplay(c.display);
        EXPECT_THAT(text, StartsWith(c.firstLine));
        EXPECT_THAT(text, HasSubstr("'tavrel --erase PORT' erases from this terminal"));
        EXPECT_THAT(text, HasSubstr("'tavrel --help' tells more.\n"));
    }
}

TEST(InterpretCommandLine, NoArgumentsOpensTheWindowAndPrintsNothing) {
    const CommandLineOutcome outcome = InterpretCommandLine({});
    EXPECT_TRUE(outcome.runWindow);
    EXPECT_THAT(outcome.standardOutput, IsEmpty());
    EXPECT_THAT(outcome.standardError, IsEmpty());
}

TEST(InterpretCommandLine, EraseAndListPortsAreLeftToTheTerminalFace) {
    const struct {
        std::vector<std::string> arguments;
        std::string erasePort;
        bool listPorts;
    } cases[] = {
        {{"--erase", "com1"}, "com1", false},
        {{"--erase", "com3"}, "com3", false},
        {{"--list-ports"}, "", true},
    };
    for (const auto& c : cases) {
        const CommandLineOutcome outcome = InterpretCommandLine(c.arguments);
        EXPECT_FALSE(outcome.runWindow) << c.arguments[0];
        EXPECT_EQ(outcome.erasePort, c.erasePort);
        EXPECT_EQ(outcome.listPorts, c.listPorts);
        EXPECT_THAT(outcome.standardOutput + outcome.standardError, IsEmpty());
    }
}

TEST(InterpretCommandLine, HelpLinesFitAnEightyColumnTerminal) {
    const std::string help = InterpretCommandLine({"--help"}).standardOutput;
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    }
    EXPECT_EQ(start, help.size()) << "the help text should end with a line feed";
}

}  // namespace
}  // namespace tavrel
