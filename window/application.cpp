#include "window/application.h"

#include <cctype>

#include "words/error_text.h"
#include "language/translate.h"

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
        if (boxesOpen_ > 0) {
            closeWhenTheBoxCloses_ = true;
            return;
        }
        CloseMainWindow();
        return;
    }
    if (closeRequested_) return;
    // Once the whole sequence is out, the erase no longer depends on this
    // program: the owner hears so, and the default keeps it to the notice.
    const bool sent = activeRun_.sequenceSent && activeRun_.sequenceSent();
    const int answer =
        sent ? MessageBox(Translate("The erase sequence is complete: the calculator has all of it and should beep "
                                    "and reboot by itself.\n\nClose the program now? Closing only skips the notice."),
                          Title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
             : MessageBox(Translate("An erase is running. Stop it and close the program?\n\n"
                                    "The calculator will not get the whole sequence, so Port 0 may not be erased."),
                          Title, MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) {
        closeRequested_ = true;
        Wake();
    }
}

void TApplication::MainWindowGone() {
    mainWindowGone_ = true;
    if (!RunInProgress()) {
        CloseMainWindow();
        return;
    }
    closeRequested_ = true;
    Wake();
}

namespace {

// A progress box that gives the focus back to the main window once it is gone.
class FocusReturningProgressBox final : public ProgressBox {
public:
    FocusReturningProgressBox(std::unique_ptr<ProgressBox> box, std::function<void()> afterClose)
        : box_(std::move(box)), afterClose_(std::move(afterClose)) {}
    ~FocusReturningProgressBox() override {
        box_.reset();
        afterClose_();
    }
    FocusReturningProgressBox(const FocusReturningProgressBox&) = delete;
    FocusReturningProgressBox& operator=(const FocusReturningProgressBox&) = delete;

    void Show(const ProgressView& view) override { box_->Show(view); }
    bool CancelPressed() const override { return box_->CancelPressed(); }

private:
    std::unique_ptr<ProgressBox> box_;
    std::function<void()> afterClose_;
};

}  // namespace

// After a box closes, a key still held or pressed again to dismiss it must
// not start a run: the focus goes to the main window itself, on no button.
// Tab brings it back to the buttons; a click works as ever.
int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    ++boxesOpen_;
    const int answer = ShowMessageBox(text, caption, flags);
    --boxesOpen_;
    FocusMainWindowItself();
    if (boxesOpen_ == 0 && closeWhenTheBoxCloses_ && !RunInProgress()) CloseMainWindow();
    return answer;
}

int TApplication::OfferPorts(const std::string& text, const std::string& caption,
                             const std::vector<std::string>& offered) {
    const int chosen = ShowPortOfferBox(text, caption, offered);
    FocusMainWindowItself();
    return chosen;
}

std::unique_ptr<ProgressBox> TApplication::OpenProgressBox(const std::string& caption) {
    return std::make_unique<FocusReturningProgressBox>(ShowProgressBox(caption), [this] { FocusMainWindowItself(); });
}

void TApplication::ShowException(const std::exception& error) {
    MessageBox(ErrorText(error), Title, MB_OK | MB_ICONSTOP);
}

}  // namespace tavrel
