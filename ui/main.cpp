#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/console.h"
#include "ui/main_form.h"

namespace {

// Prints the answer to --help, --version or a bad argument. Runs before
// anything opens a display, so it works with none.
int Answer(const tavrel::CommandLineOutcome& outcome) {
    tavrel::ConnectStandardStreamsToConsole();
    std::cout << outcome.standardOutput << std::flush;
    std::cerr << outcome.standardError << std::flush;
    return outcome.exitStatus;
}

}  // namespace

int main(int argc, char* argv[]) {
    const tavrel::CommandLineOutcome outcome =
        tavrel::InterpretCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!outcome.runWindow) {
        return Answer(outcome);
    }

    tavrel::TApplication application;
    std::unique_ptr<tavrel::TForm1> form1;
    application.Initialize();
    application.CreateForm(form1);
    application.Run();
    return application.ExitStatus();
}
