#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "window/application.h"
#include "app/command_line.h"
#include "app/console.h"
#include "app/display.h"
#include "window/main_form.h"
#include "terminal/port_listing.h"
#include "terminal/terminal_erase.h"
#include "words/error_text.h"
#include "language/translate.h"

namespace {

// Writes an answer whole to the standard output, or says on the standard
// error why it could not. An answer cut short (a full disk, a closed output)
// is a failure: a script that saves it must not take a cut text for the whole.
bool WrittenWhole(const std::string& answer, std::ostream& out, std::ostream& err) {
    errno = 0;
    out << answer << std::flush;
    if (out) return true;
    const int reason = errno;
    err << tavrel::ProgramsLine(tavrel::CannotWriteTheOutput(reason)) << std::flush;
    return false;
}

// Prints the answer to --help, --version or a bad argument. Runs before
// anything opens a display, so it works with none.
int Answer(const tavrel::CommandLineOutcome& outcome, tavrel::ConsoleStreams& console) {
    if (!WrittenWhole(outcome.standardOutput, console.Out(), console.Err())) return tavrel::ExitFailed;
    console.Err() << outcome.standardError << std::flush;
    return !console.Err() ? tavrel::ExitFailed : outcome.exitStatus;
}

int ListPorts(tavrel::ConsoleStreams& console) {
    return WrittenWhole(tavrel::SerialPortListing(), console.Out(), console.Err()) ? 0 : tavrel::ExitFailed;
}

// A run whose progress and notice could be seen nowhere is not started: the
// owner would not know when the calculator is done.
int Erase(const std::string& port, tavrel::ConsoleStreams& console) {
    if (!console.OutReachable()) {
        console.Err() << tavrel::ProgramsLine(tavrel::CannotWriteTheOutput(0)) << std::flush;
        return tavrel::ExitFailed;
    }
    return tavrel::EraseFromTerminal(port, {console.Out(), console.Err(), console.OutIsTerminal()});
}

// The terminal's faces: no window, no display. Whatever fails on the way is
// said on the standard error, where that can be reached.
int AnswerOnTheTerminal(const tavrel::CommandLineOutcome& outcome) {
    tavrel::ConsoleStreams console;
    try {
        if (outcome.listPorts) return ListPorts(console);
        if (!outcome.erasePort.empty()) return Erase(outcome.erasePort, console);
        return Answer(outcome, console);
    } catch (const std::exception& error) {
        console.Err() << tavrel::ProgramsLine(tavrel::ErrorText(error)) << std::flush;
        return tavrel::ExitFailed;
    }
}

int RunWindow() {
    if (!tavrel::DisplayCanBeOpened()) {
        tavrel::ConsoleStreams console;
        console.Err() << tavrel::CannotOpenTheDisplay(std::getenv("DISPLAY")) << std::flush;
        return tavrel::ExitFailed;
    }
    tavrel::TApplication application;
    std::unique_ptr<tavrel::TForm1> form1;
    application.Initialize();
    application.CreateForm(form1);
    application.Run();
    return application.ExitStatus();
}

// A failure's text as the owner reads it, or its message where even that
// cannot be made.
std::string TextOf(const std::exception& error) {
    try {
        return tavrel::ErrorText(error);
    } catch (const std::exception&) {
        return error.what();
    }
}

// The last word of a failure nothing else caught, on the standard error
// where there is one.
int Failed(const std::string& what) {
    try {
        tavrel::ConsoleStreams console;
        console.Err() << tavrel::ProgramsLine(what) << std::flush;
    } catch (const std::exception&) {
        std::fprintf(stderr, "tavrel: %s\n", what.c_str());
    }
    return tavrel::ExitFailed;
}

}  // namespace

// No exception leaves main: the C++ runtime would end the program with
// abort(), whose status (3 on Windows, 134 on Linux) means something else
// here.
int main(int argc, char* argv[]) {
    try {
        tavrel::ChooseLanguage();
        const tavrel::CommandLineOutcome outcome =
            tavrel::InterpretCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        return outcome.runWindow ? RunWindow() : AnswerOnTheTerminal(outcome);
    } catch (const std::exception& error) {
        return Failed(TextOf(error));
    } catch (...) {
        return Failed(tavrel::UnexpectedFailure());
    }
}
