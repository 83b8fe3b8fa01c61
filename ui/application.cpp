#include "ui/application.h"

#include <cctype>

#include "erase_link/exception.h"

namespace tavrel {

std::string ApplicationTitleFromPath(const std::string& executablePath) {
    const auto slash = executablePath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    for (std::size_t i = 1; i < name.size(); ++i) {
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

void TApplication::HandleEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TApplication::EndForSignal(int signalNumber) {
    exitStatus_ = 128 + signalNumber;
    if (!RunInProgress()) {
        CloseMainWindow();
        return;
    }
    closeRequested_ = true;
    Wake();
}

void TApplication::RequestClose() {
    if (!RunInProgress()) {
        CloseMainWindow();
        return;
    }
    if (closeRequested_) return;
    // Once the whole sequence is out, the erase no longer depends on this
    // program: the owner hears so, and the default keeps it to the notice.
    const bool sent = activeRun_.sequenceSent && activeRun_.sequenceSent();
    const int answer =
        sent ? MessageBox("The erase sequence is complete: the calculator has all of it and should beep and reboot "
                          "by itself.\n\nClose the program now? Closing only skips the notice.",
                          Title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
             : MessageBox("An erase is running. Stop it and close the program?\n\n"
                          "The calculator will not get the whole sequence, so Port 0 may not be erased.",
                          Title, MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) {
        closeRequested_ = true;
        Wake();
    }
}

// The owner's message stands first, exactly as ever; what went wrong and what
// to do next follow after a blank line where the error knows them.
void TApplication::ShowException(const std::exception& error) {
    std::string text = WithFullStop(error.what());
    if (const auto* ours = dynamic_cast<const Exception*>(&error); ours != nullptr && !ours->Explanation().empty()) {
        text += "\n\n" + ours->Explanation();
    }
    MessageBox(text, Title, MB_OK | MB_ICONSTOP);
}

}  // namespace tavrel
