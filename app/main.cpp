#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "window/application.h"
#include "app/command_line.h"
#include "app/console.h"
#include "app/display.h"
#include "window/main_form.h"
#include "terminal/port_listing.h"
#include "terminal/stdio_stream.h"
#include "terminal/terminal_erase.h"
#include "language/translate.h"

namespace {

// Prints the answer to --help, --version or a bad argument. Runs before
// anything opens a display, so it works with none. An answer that could not
// be written in full (a full disk, say) is a failure: a script that
// saves it must not take a cut text for the whole.
int Answer(const tavrel::CommandLineOutcome& outcome) {
    tavrel::ConnectStandardStreamsToConsole();
    tavrel::StdioStream out(stdout), err(stderr);
    errno = 0;
    out << outcome.standardOutput << std::flush;
    if (!out) {
        const int reason = errno;
        err << "tavrel: "
            << (reason != 0 ? tavrel::FillIn(tavrel::Translate("cannot write to the standard output: %s"),
                                             {std::strerror(reason)})
                            : tavrel::Translate("cannot write to the standard output"))
            << "\n";
        return tavrel::ExitFailure;
    }
    err << outcome.standardError << std::flush;
    return !err ? tavrel::ExitFailure : outcome.exitStatus;
}

// The terminal's faces: no window, no display.
int ListPorts() {
    tavrel::ConnectStandardStreamsToConsole();
    tavrel::StdioStream out(stdout);
    out << tavrel::SerialPortListing() << std::flush;
    return 0;
}

int Erase(const std::string& port) {
    tavrel::ConnectStandardStreamsToConsole();
    tavrel::StdioStream out(stdout), err(stderr);
    return tavrel::EraseFromTerminal(port, {out, err, tavrel::StandardOutputIsTerminal()});
}

}  // namespace

int main(int argc, char* argv[]) {
    tavrel::ChooseLanguage();
    const tavrel::CommandLineOutcome outcome =
        tavrel::InterpretCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (outcome.listPorts) {
        return ListPorts();
    }
    if (!outcome.erasePort.empty()) {
        return Erase(outcome.erasePort);
    }
    if (!outcome.runWindow) {
        return Answer(outcome);
    }
    if (!tavrel::DisplayCanBeOpened()) {
        std::fputs(tavrel::CannotOpenTheDisplay(std::getenv("DISPLAY")).c_str(), stderr);
        return tavrel::ExitFailure;
    }

    tavrel::TApplication application;
    std::unique_ptr<tavrel::TForm1> form1;
    application.Initialize();
    application.CreateForm(form1);
    application.Run();
    return application.ExitStatus();
}
