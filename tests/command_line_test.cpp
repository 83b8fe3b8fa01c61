// What the program answers on its command line, before any window exists.
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>

#include "terminal/terminal_erase.h"
#include "tavrel/version.h"

namespace tavrel {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Says which of the outcome's two strings a case expects its text in; the other string must then
// be empty.
enum class Stream { Output, Error };

// Runs each row through InterpretCommandLine and checks only the outcome it returns: the text for
// both streams and the status are plain fields, so no process has to be started. A status of 0
// goes with standard output and ExitBadUsage with standard error in every row.
TEST(InterpretCommandLine, AnswersEachArgumentOnOneStreamWithItsStatus) {
    const struct {
        std::vector<std::string> arguments;
        Stream stream;
        // Each fragment must occur somewhere in the expected stream, in no set order. A row can
        // therefore pin the part that matters, such as the quoted word, and leave the wording
        // around it free.
        std::vector<std::string> fragments;
        int exitStatus;
    } cases[] = {
        {{"--version"}, Stream::Output, {"tavrel " TAVREL_VERSION "\n"}, 0},
        {{"--help"}, Stream::Output, {"Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n"}, 0},
        {{"-h"}, Stream::Output, {"Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n", "User Bank 0", "-h, --help"}, 0},
        {{"--bogus"},
         Stream::Error,
         {"unknown option '--bogus'", "Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n"},
         ExitBadUsage},
        {{"com1"}, Stream::Error, {"unknown argument 'com1'"}, ExitBadUsage},
        {{"-help"}, Stream::Error, {"unknown option '-help'"}, ExitBadUsage},
        {{"-H"}, Stream::Error, {"unknown option '-H'"}, ExitBadUsage},
        {{""}, Stream::Error, {"unknown argument ''"}, ExitBadUsage},
        {{"-"}, Stream::Error, {"unknown argument '-'"}, ExitBadUsage},
        // A mistyped option is named, wherever it stands, not taken for an
        // argument too many; the word after --erase is its port.
        {{"--erse", "com1"}, Stream::Error, {"unknown option '--erse'"}, ExitBadUsage},
        {{"--erase", "com1", "--now"}, Stream::Error, {"unknown option '--now'"}, ExitBadUsage},
        {{"--list-ports", "-v"}, Stream::Error, {"unknown option '-v'"}, ExitBadUsage},
        {{"com1", "--erase"}, Stream::Error, {"unknown argument 'com1'"}, ExitBadUsage},
        {{"--erase", "-x"}, Stream::Error, {"no port '-x'"}, ExitBadUsage},
        {{"--version", "--help"}, Stream::Error, {"too many arguments, starting at '--help'", "Usage:"},
         ExitBadUsage},
        {{"--help", "--help"}, Stream::Error, {"too many arguments"}, ExitBadUsage},
        {{"--erase"}, Stream::Error, {"--erase needs a port"}, ExitBadUsage},
        {{"--erase", "com0"}, Stream::Error, {"no port 'com0'"}, ExitBadUsage},
        {{"--erase", "ttyUSB0"}, Stream::Error, {"no port 'ttyUSB0'"}, ExitBadUsage},
        {{"--erase", "com1", "com2"}, Stream::Error, {"too many arguments, starting at 'com2'"}, ExitBadUsage},
        {{"--list-ports", "com1"}, Stream::Error, {"too many arguments, starting at 'com1'"}, ExitBadUsage},
        // As getopt_long reads a line: a prefix that names one option
        // alone, a value after "=", "--" ending the options.
        {{"--vers"}, Stream::Output, {"tavrel " TAVREL_VERSION "\n"}, 0},
        {{"--he"}, Stream::Output, {"Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n"}, 0},
        {{"--help", "--"}, Stream::Output, {"Usage: tavrel"}, 0},
        {{"--erase=com0"}, Stream::Error, {"no port 'com0'", "Usage:"}, ExitBadUsage},
        {{"--erase="}, Stream::Error, {"no port ''"}, ExitBadUsage},
        {{"--e=ttyUSB0"}, Stream::Error, {"no port 'ttyUSB0'"}, ExitBadUsage},
        // The word after --erase is its port, whatever it starts with.
        {{"--erase=-odd"}, Stream::Error, {"no port '-odd'"}, ExitBadUsage},
        {{"--erase", "--"}, Stream::Error, {"no port '--'"}, ExitBadUsage},
        {{"--erase", "--help"}, Stream::Error, {"no port '--help'"}, ExitBadUsage},
        {{"--erase", "--", "com1"}, Stream::Error, {"too many arguments, starting at 'com1'"}, ExitBadUsage},
        {{"--erase=com1", "com2"}, Stream::Error, {"too many arguments, starting at 'com2'"}, ExitBadUsage},
        {{"--erase", "com1", "--", "com2"}, Stream::Error, {"too many arguments, starting at 'com2'"}, ExitBadUsage},
        {{"--version", "--erase"}, Stream::Error, {"too many arguments, starting at '--erase'"}, ExitBadUsage},
        {{"--version", "--e=com1"}, Stream::Error, {"too many arguments, starting at '--e=com1'"}, ExitBadUsage},
        // After "--" every word is an operand, of which the program takes none.
        {{"--", "--help"}, Stream::Error, {"unknown argument '--help'"}, ExitBadUsage},
        {{"--", "com1"}, Stream::Error, {"unknown argument 'com1'"}, ExitBadUsage},
        {{"--", "--"}, Stream::Error, {"unknown argument '--'"}, ExitBadUsage},
        {{"--help", "--", "x"}, Stream::Error, {"too many arguments, starting at 'x'"}, ExitBadUsage},
        // A value for an option that takes none names the option in full.
        {{"--help=x"}, Stream::Error, {"option '--help' takes no value", "Usage:"}, ExitBadUsage},
        {{"--vers=2"}, Stream::Error, {"option '--version' takes no value"}, ExitBadUsage},
        {{"--list-ports="}, Stream::Error, {"option '--list-ports' takes no value"}, ExitBadUsage},
        // A word of short options is named whole, wherever the unknown one stands in it.
        {{"-hx"}, Stream::Error, {"unknown option '-hx'"}, ExitBadUsage},
        {{"-xh"}, Stream::Error, {"unknown option '-xh'"}, ExitBadUsage},
        {{"---erase"}, Stream::Error, {"unknown option '---erase'"}, ExitBadUsage},
        {{"--erase", "com1", "--erse"}, Stream::Error, {"unknown option '--erse'"}, ExitBadUsage},
        {{"--bogus", "--erase"}, Stream::Error, {"unknown option '--bogus'"}, ExitBadUsage},
    };
    for (const auto& c : cases) {
        // The printed form puts quotes round each argument, so a failing row with one empty
        // argument can be told from a row with none.
        const std::string shown = ::testing::PrintToString(c.arguments);
        const CommandLineOutcome outcome = InterpretCommandLine(c.arguments);
        // Holds for the faulty lines too: a mistyped option must end the program with a message
        // and not fall through to opening the window.
        EXPECT_FALSE(outcome.runWindow) << shown;
        EXPECT_EQ(outcome.exitStatus, c.exitStatus) << shown;
        const std::string& written =
            c.stream == Stream::Output ? outcome.standardOutput : outcome.standardError;
        // The same condition as above with its arms swapped, so the two references cover both
        // streams whatever the row says.
        const std::string& silent =
            c.stream == Stream::Output ? outcome.standardError : outcome.standardOutput;
        // An error must not reach standard output, where a script capturing the version would take
        // it for the answer, and an answer must not be repeated as an error.
        EXPECT_THAT(silent, IsEmpty()) << shown;
        // The row for --bogus has two fragments, the message and the usage line, and both are
        // looked for in standardError.
        for (const auto& fragment : c.fragments) EXPECT_THAT(written, HasSubstr(fragment)) << shown;
    }
}

// getopt_long keeps where it stopped between calls: a line left in the
// middle of a word of short options ("-xh") or at an option missing its
// value must not colour the next line read.
TEST(InterpretCommandLine, EachLineIsReadAfresh) {
    const struct {
        // Read first, only for the state it may leave behind in the parser; what it answers is not
        // checked here.
        std::vector<std::string> before;
        std::vector<std::string> arguments;
        // Kept without its line feed, which the check adds, so that a longer first line with the
        // same beginning does not pass.
        std::string firstLine;
    } cases[] = {
        {{"-xh"}, {"-h"}, "Usage: tavrel [--help | --version | --list-ports | --erase PORT]"},
        {{"--erase"}, {"--version"}, "tavrel " TAVREL_VERSION},
        {{"--help", "com1", "com2"}, {"--version"}, "tavrel " TAVREL_VERSION},
        {{"--", "x"}, {"--help"}, "Usage: tavrel [--help | --version | --list-ports | --erase PORT]"},
    };
    for (const auto& c : cases) {
        // Must come before the call below and in the same process, since the state at stake
        // outlives a call. The rows also follow one another, so each starts from whatever the row
        // before it left.
        InterpretCommandLine(c.before);
        const CommandLineOutcome outcome = InterpretCommandLine(c.arguments);
        // The message shows the earlier line, because two rows share the arguments {"--version"}
        // and differ only in what was read before them.
        EXPECT_THAT(outcome.standardOutput, StartsWith(c.firstLine + "\n")) << ::testing::PrintToString(c.before);
        EXPECT_THAT(outcome.standardError, IsEmpty()) << ::testing::PrintToString(c.before);
    }
}

// Pins the frame of an error message, its first word and its last line; the table of cases above
// checks what stands between them.
TEST(InterpretCommandLine, ErrorsStartWithTheProgramNameAndEndWithTheOneUsageLine) {
    const CommandLineOutcome outcome = InterpretCommandLine({"--bogus"});
    EXPECT_THAT(outcome.standardError, StartsWith("tavrel: "));
    // The leading line feed makes the usage text start a line of its own, and the closing one
    // makes it the end of the message.
    const std::string usage = "\nUsage: tavrel [--help | --version | --list-ports | --erase PORT]\n";
    // Has to stop the test: the sizes are unsigned, so with a shorter message the subtraction
    // below would wrap round to a huge position and substr would throw.
    ASSERT_GE(outcome.standardError.size(), usage.size());
    EXPECT_EQ(outcome.standardError.substr(outcome.standardError.size() - usage.size()), usage);
}

// The lines of the help text's section that starts with `heading`, up to
// the blank line that ends it.
std::vector<std::string> Section(const std::string& help, const std::string& heading) {
    std::istringstream lines(help);
    std::vector<std::string> section;
    // Turns true at the heading and stays so; until then lines are read and dropped.
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines ahead of the heading do not end the search, as the test counts only once
        // inside the section.
        if (inside && line.empty()) break;
        if (inside) section.push_back(line);
        // Comes after the push, so the heading is not part of the result. The whole line has to
        // equal the heading, without indentation or anything after it.
        if (line == heading) inside = true;
    }
    // A heading that never occurs gives an empty list, which the callers' matchers then report as
    // a failure. A section that runs to the end of the text without a blank line is returned
    // whole.
    return section;
}

// The first word of each line of a two-column list ("  --version   print ...",
// "  3        --erase: ..."); continuation lines start with spaces only.
std::vector<std::string> FirstColumn(const std::vector<std::string>& section) {
    std::vector<std::string> words;
    for (const std::string& line : section) {
        // rfind with position 0 can match only at the start, so this asks whether the line begins
        // with two spaces. The size test keeps out a line of just two spaces, whose line[2] would
        // be the terminator and not a space, and which would add an empty word.
        if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') continue;
        // The word ends at the next pair of spaces, so single spaces stay in it, as in "--erase
        // PORT" or "-h, --help". In "  --version   print" the pair is found at 11, and 11 - 2
        // gives the nine characters of "--version". With no such pair the count is huge and substr
        // takes the rest of the line.
        words.push_back(line.substr(2, line.find("  ", 2) - 2));
    }
    return words;
}

// What the owner of each build reads in --help: the statuses the program
// really ends with (its constants, not the text), its own ports and its own
// ways to stop a run, and nothing of the other build's.
struct BuildHelp {
    // In the order the help text lists them, since the comparison is by position.
    std::vector<std::string> statuses;
    // Passages the help text must contain, looked for in the whole of it and not just under one
    // heading.
    std::vector<std::string> tells;
    // Passages that must occur nowhere in the help text, not even inside a longer word; the match
    // heeds upper and lower case.
    std::vector<std::string> never;
    std::string device;  // a device as --erase takes it, named directly
};

#ifdef _WIN32
// Here each way of being stopped has a row of its own, with the sum worked out from the signal's
// number. SIGBREAK is defined only by the Windows headers, so this table cannot be compiled
// outside this branch.
const BuildHelp kThisBuild = {
    {"0", std::to_string(ExitFailed), std::to_string(ExitBadUsage), std::to_string(ExitPortUnusable),
     std::to_string(ExitLineFailed), std::to_string(ExitSignalBase + SIGINT), std::to_string(ExitSignalBase + SIGBREAK)},
    {"(COM7)", "system's COMN", "TAVREL_COM1=COM7", "right-click a button", "Device Manager", "Ctrl-C", "Ctrl-Break",
     "start /wait"},
    {"/dev/", "ttyUSB", "ttyACM", "UART", "Linux", "SIGTERM", "signal", "display"},
    "COM7"};
#else
// Here one row, 128+N, stands for every signal, and the text gives two sums: SIGINT is 2, hence
// 130, and SIGQUIT is 3, hence 131. The last passage contains a line break and the indentation
// after it, so wrapping that paragraph anew in the help text means changing it here as well.
const BuildHelp kThisBuild = {
    {"0", std::to_string(ExitFailed), std::to_string(ExitBadUsage), std::to_string(ExitPortUnusable),
     std::to_string(ExitLineFailed), "128+N"},
    {"(/dev/ttyUSB0)", "TAVREL_COMN", "TAVREL_COM3", "ttyUSB* then ttyACM*", "Ctrl-C", "SIGTERM",
     "130 for Ctrl-C", "131 for Ctrl-\\", "even if\n           its progress could not be written"},
    {"COM7", "Windows", "Device Manager", "Ctrl-Break", "start /wait"},
    "/dev/ttyUSB0"};
#endif

// The list has to match in full and in order, so an option added to the help text, dropped from it
// or moved fails here until this list follows.
TEST(InterpretCommandLine, HelpListsEveryOption) {
    const std::string help = InterpretCommandLine({"--help"}).standardOutput;
    EXPECT_THAT(FirstColumn(Section(help, "Options:")),
                ElementsAreArray({"--erase PORT", "--list-ports", "-h, --help", "--version"}));
}

// The expected numbers come from the constants, so renumbering a status without changing the help
// text, or the reverse, fails here.
TEST(InterpretCommandLine, HelpListsTheExitStatusesThisBuildEndsWith) {
    const std::string help = InterpretCommandLine({"--help"}).standardOutput;
    EXPECT_THAT(FirstColumn(Section(help, "Exit status:")), ElementsAreArray(kThisBuild.statuses));
}

TEST(InterpretCommandLine, HelpSpeaksOfThisBuildsPortsAndSignalsOnly) {
    const std::string help = InterpretCommandLine({"--help"}).standardOutput;
    // Only asks that the section exists and has lines; what the text says about ports is checked
    // by the two loops below, over the whole help text.
    EXPECT_THAT(Section(help, "Ports:"), Not(::testing::IsEmpty()));
    for (const std::string& words : kThisBuild.tells) EXPECT_THAT(help, HasSubstr(words));
    for (const std::string& words : kThisBuild.never) EXPECT_THAT(help, Not(HasSubstr(words)));
}

// As GNU programs end theirs: where to report a fault, then the home page.
TEST(InterpretCommandLine, HelpEndsWithWhereToReportAFaultAndTheHomePage) {
    const std::string help = InterpretCommandLine({"--help"}).standardOutput;
    // Starts with the last word of the paragraph before, which pins exactly one blank line between
    // that paragraph and the closing lines.
    const std::string ending = "packet\n"
                               "\n"
                               "Report bugs to: <https://github.com/tavrel/tavrel/issues>\n"
                               "Tavrel home page: <https://github.com/tavrel/tavrel>\n";
    // Guards the unsigned subtraction below, which would wrap round if the help text were shorter
    // than its expected ending.
    ASSERT_GE(help.size(), ending.size());
    EXPECT_EQ(help.substr(help.size() - ending.size()), ending);
}

// The first line of LICENSE names the licence, and its copyright line is the
// one --version gives.
std::vector<std::string> LicenceLines() {
    // A file that cannot be opened gives no lines and no error here; the caller's check on the
    // number of lines catches it and names the path.
    std::ifstream licence(TAVREL_LICENSE_FILE);
    std::vector<std::string> lines;
    for (std::string line; std::getline(licence, line);) lines.push_back(line);
    return lines;
}

TEST(InterpretCommandLine, VersionTellsTheCopyrightAndTheLicenceAsLicenseHasThem) {
    const std::vector<std::string> licence = LicenceLines();
    // Stops the test before licence[0] is read, which would be out of range if the file was
    // missing or empty.
    ASSERT_GE(licence.size(), 3u) << TAVREL_LICENSE_FILE;
    // A licence of another name needs another line below, and another look.
    ASSERT_EQ(licence[0], "MIT License");
    // Takes the first line that begins with the word and a space, wherever it stands in the file;
    // an indented line does not count.
    const auto copyright = std::find_if(licence.begin(), licence.end(),
                                        [](const std::string& line) { return line.rfind("Copyright ", 0) == 0; });
    // Needed before the iterator is dereferenced below, as the end iterator points at no line.
    ASSERT_NE(copyright, licence.end());
    const CommandLineOutcome outcome = InterpretCommandLine({"--version"});
    EXPECT_EQ(outcome.standardOutput, "tavrel " TAVREL_VERSION "\n" + *copyright +
                                          "\n"
                                          "License: MIT <https://spdx.org/licenses/MIT.html>.\n"
                                          "This is free software: you are free to change and redistribute it.\n"
                                          "There is NO WARRANTY, to the extent permitted by law.\n");
    EXPECT_THAT(outcome.standardError, IsEmpty());
    EXPECT_EQ(outcome.exitStatus, 0);
}

// Compares the complete texts, so the two spellings cannot drift apart in a part that the
// fragments of the table do not cover.
TEST(InterpretCommandLine, HAnswersAsHelpDoes) {
    const CommandLineOutcome help = InterpretCommandLine({"--help"});
    const CommandLineOutcome h = InterpretCommandLine({"-h"});
    EXPECT_EQ(h.standardOutput, help.standardOutput);
    EXPECT_EQ(h.exitStatus, help.exitStatus);
}

TEST(CannotOpenTheDisplay, NamesTheDisplayAndWhatWorksWithoutOne) {
    const struct {
        // A null pointer is what getenv returns for a variable that is not set. It is told apart
        // from an empty value, and the first two rows expect a different line for each.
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
        // The advice must be there whatever the display was, as erasing from the terminal needs no
        // window.
        EXPECT_THAT(text, HasSubstr("'tavrel --erase PORT' erases from this terminal"));
        EXPECT_THAT(text, HasSubstr("'tavrel --help' tells more.\n"));
    }
}

// "--" alone ends options there are none of: the line is as good as empty.
TEST(InterpretCommandLine, NoArgumentsOpensTheWindowAndPrintsNothing) {
    // The vectors are written with their type because a loop over a braced list cannot work out an
    // element type from bare inner braces.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
        const CommandLineOutcome outcome = InterpretCommandLine(arguments);
        EXPECT_TRUE(outcome.runWindow) << ::testing::PrintToString(arguments);
        // With the next check, keeps opening the window apart from the two other kinds of run,
        // which are asked for through these two fields.
        EXPECT_THAT(outcome.erasePort, IsEmpty());
        EXPECT_FALSE(outcome.listPorts);
        EXPECT_THAT(outcome.standardOutput, IsEmpty());
        EXPECT_THAT(outcome.standardError, IsEmpty());
    }
}

// For a valid line the outcome only carries the request: nothing is printed and no port is touched
// here, so the rows pass on a machine without any such device.
TEST(InterpretCommandLine, EraseAndListPortsAreLeftToTheTerminalFace) {
    const struct {
        std::vector<std::string> arguments;
        // The port exactly as it was written on the line, be it a short name or a device; empty
        // when no erase is asked for.
        std::string erasePort;
        bool listPorts;
    } cases[] = {
        {{"--erase", "com1"}, "com1", false},
        {{"--erase", "com3"}, "com3", false},
        {{"--erase=com2"}, "com2", false},
        {{"--eras", "com1"}, "com1", false},
        {{"--e=com3"}, "com3", false},
        {{"--erase", "com1", "--"}, "com1", false},
        {{"--erase", kThisBuild.device}, kThisBuild.device, false},
        {{"--erase=" + kThisBuild.device}, kThisBuild.device, false},
        {{"--list-ports"}, "", true},
        {{"--list"}, "", true},
        {{"--list-ports", "--"}, "", true},
    };
    for (const auto& c : cases) {
        const CommandLineOutcome outcome = InterpretCommandLine(c.arguments);
        EXPECT_FALSE(outcome.runWindow) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.erasePort, c.erasePort);
        EXPECT_EQ(outcome.listPorts, c.listPorts);
        // Joining the two strings checks both at once, since the sum is empty only if each of them
        // is.
        EXPECT_THAT(outcome.standardOutput + outcome.standardError, IsEmpty());
    }
}

// Walks the text line by line and measures each, so the failure message can show the very line
// that is too long.
TEST(InterpretCommandLine, HelpLinesFitAnEightyColumnTerminal) {
    const std::string help = InterpretCommandLine({"--help"}).standardOutput;
    std::size_t start = 0;
    // Each round takes the stretch from start to the next line feed and then steps past it. For
    // "ab\ncd\n" the ends are 2 and 5 and start goes 0, 3, 6, which is the size of the text.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        // The line feed is not counted. The limit of 79 leaves the last of the eighty columns
        // free, where some terminals would wrap.
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    }
    // Text after the last line feed would leave start short of the size, and the loop would have
    // ended without measuring it.
    EXPECT_EQ(start, help.size()) << "the help text should end with a line feed";
}

}  // namespace
}  // namespace tavrel
