#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/console.h"
#include "ui/display.h"
#include "ui/main_form.h"

namespace {

// Prints the answer to --help, --version or a bad argument. Runs before
// anything opens a display, so it works with none. An answer that could not
// be written in full (a full disk, say) is a failure: a script that
// saves it must not take a cut text for the whole.
int Answer(const tavrel::CommandLineOutcome& outcome) {
    tavrel::ConnectStandardStreamsToConsole();
    errno = 0;
    std::cout << outcome.standardOutput << std::flush;
    if (!std::cout) {
        const int reason = errno;
        std::cerr << "tavrel: cannot write to the standard output"
                  << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << "\n";
        return tavrel::ExitFailure;
    }
    std::cerr << outcome.standardError << std::flush;
    return !std::cerr ? tavrel::ExitFailure : outcome.exitStatus;
}

}  // namespace

int main(int argc, char* argv[]) {
    const tavrel::CommandLineOutcome outcome =
        tavrel::InterpretCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!outcome.runWindow) {
        return Answer(outcome);
    }
    if (!tavrel::DisplayCanBeOpened()) {
        std::cerr << tavrel::CannotOpenTheDisplay(std::getenv("DISPLAY"));
        return tavrel::ExitFailure;
    }

    tavrel::TApplication application;
    std::unique_ptr<tavrel::TForm1> form1;
    application.Initialize();
    application.CreateForm(form1);
    application.Run();
    return application.ExitStatus();
}
