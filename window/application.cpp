#include "window/application.h"

#include <cctype>
#include <csignal>
#include <iostream>

#include "words/error_text.h"
#include "words/run_progress.h"
#include "language/translate.h"
#include "window/main_form.h"

namespace tavrel {
namespace {

// Packet B's four bytes take about 4 ms on the line at 9600 baud.
constexpr std::chrono::milliseconds kLastPacketsTime{5};

}  // namespace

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

void TApplication::SetActiveRun(ActiveRun run) {
    const bool starts = !RunInProgress() && run.endAndWait;
    const bool ends = RunInProgress() && !run.endAndWait;
    activeRun_ = std::move(run);
    if (starts || ends) TickWhileARunLasts(starts);
    if (ends && ending_ && !AnythingUp()) CloseMainWindow();
}

WindowState TApplication::State() const {
    if (questionUp_) return WindowState::CloseQuestion;
    if (noticeUp_) return WindowState::Notice;
    if (RunInProgress()) return LastPacketBegun() ? WindowState::LastPacketOut : WindowState::Running;
    if (offerBoxUp_) return WindowState::OfferBox;
    if (boxesOpen_ > 0) return WindowState::ErrorBox;
    if (menuOpen_) return WindowState::PortMenu;
    return WindowState::Idle;
}

WindowOutcome TApplication::Answer(WindowEvent event) {
    const WindowOutcome outcome = Rule(State(), event);
    switch (outcome) {
        case WindowOutcome::End: EndWithEverythingGone(); break;
        case WindowOutcome::EndRunThenEnd:
            EndTheRunThenEnd();
            // No event loop comes back to a lost display: wait here.
            if (event == WindowEvent::DisplayLost && RunInProgress()) activeRun_.endAndWait();
            break;
        case WindowOutcome::AskWhetherToStop: AskWhetherToStop(); break;
        case WindowOutcome::AskAsComplete: DismissMenusAndBoxes(); break;
        default: break;
    }
    return outcome;
}

void TApplication::MainWindowGone() { Answer(WindowEvent::Destroyed); }

void TApplication::EndForSignal(int signalNumber) {
    exitStatus_ = 128 + signalNumber;
    Answer(WindowEvent::Signal);
}

// Nothing can be shown any more: the standard error is where the owner
// learns how the run ended.
void TApplication::DisplayLost() {
    const std::string port = RunInProgress() ? activeRun_.port : std::string();
    Answer(WindowEvent::DisplayLost);
    std::cerr << "tavrel: " << DisplayLostText(port, SequenceSent()) << std::endl;
}

void TApplication::SessionEnding() {
    if (!RunInProgress()) return;
    EndForSignal(SIGTERM);
    // No event loop comes back before the system ends the program: wait here.
    if (RunInProgress()) activeRun_.endAndWait();
}

// Nothing left up may start a run: every menu and box goes first, and the
// main window closes when the last of them has.
void TApplication::EndWithEverythingGone() {
    ending_ = true;
    if (AnythingUp()) {
        DismissMenusAndBoxes();
        return;
    }
    CloseMainWindow();
}

void TApplication::EndTheRunThenEnd() {
    ending_ = true;
    DismissMenusAndBoxes();
    Wake();
}

// Asked once, and kept true to the run: when the last packet goes out while
// it is up, it is asked again in the words for a whole sequence, whose yes
// closes without waiting; the default then keeps the program to the notice.
void TApplication::AskWhetherToStop() {
    questionUp_ = true;
    int answer = kNoAnswer;
    do {
        // Asked again once the last packet has begun: it is out whole a few
        // milliseconds later, and only then is it called complete.
        while (LastPacketBegun() && !SequenceSent() && RunInProgress() && !ending_) ProcessEvents(kLastPacketsTime);
        questionComplete_ = SequenceSent();
        answer = questionComplete_
                     ? MessageBox(Translate("The erase sequence is complete: the calculator has all of it and should "
                                            "beep and reboot by itself.\n\nClose the program now? Closing only skips "
                                            "the notice."),
                                  Title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
                     : MessageBox(Translate("An erase is running. Stop it and close the program?\n\n"
                                            "The calculator will not get the whole sequence, so Port 0 may not be "
                                            "erased."),
                                  Title, MB_YESNO | MB_ICONQUESTION);
    } while (answer == kNoAnswer && !ending_ && RunInProgress() && !questionComplete_);
    questionUp_ = false;
    questionComplete_ = false;
    if (answer == IDYES) EndTheRunThenEnd();
}

bool TApplication::QuestionOutOfDate() const {
    return questionUp_ && !questionComplete_ && (LastPacketBegun() || !RunInProgress());
}

void TApplication::OpenPortMenu(WindowEvent opener, const Control& control,
                                const std::function<std::string(const std::vector<PortMenuEntry>&)>& show) {
    if (Rule(State(), opener) != WindowOutcome::OpenPortMenu || !control.portMenu || !control.onPortChosen) return;
    menuOpen_ = true;
    const std::string device = show(control.portMenu());
    menuOpen_ = false;
    if (ending_) {
        EndWithEverythingGone();
        return;
    }
    if (!device.empty()) HandleEvent([&] { control.onPortChosen(device); });
}

void TApplication::ShowNotice(const std::string& text, const std::string& caption) {
    noticeUp_ = true;
    MessageBox(text, caption, MB_OK);
    noticeUp_ = false;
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
// Tab brings it back to the buttons; a click works as ever. During a run the
// progress box takes it back, and stays above the main window.
void TApplication::AfterABox() {
    if (ending_ && !AnythingUp() && !RunInProgress()) {
        CloseMainWindow();
        return;
    }
    if (progressBoxOpen_) {
        FocusProgressBox();
    } else {
        FocusMainWindowItself();
    }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    if (ending_) return kNoAnswer;
    ++boxesOpen_;
    int answer = ShowMessageBox(text, caption, flags);
    --boxesOpen_;
    if (BoxesShouldLetGo()) answer = kNoAnswer;
    AfterABox();
    return answer;
}

int TApplication::OfferPorts(const std::string& text, const std::string& caption,
                             const std::vector<std::string>& offered) {
    if (ending_) return -1;
    ++boxesOpen_;
    offerBoxUp_ = true;
    int chosen = ShowPortOfferBox(text, caption, offered);
    offerBoxUp_ = false;
    --boxesOpen_;
    if (ending_) chosen = -1;
    AfterABox();
    return chosen;
}

std::unique_ptr<ProgressBox> TApplication::OpenProgressBox(const std::string& caption) {
    progressBoxOpen_ = true;
    return std::make_unique<FocusReturningProgressBox>(ShowProgressBox(caption), [this] {
        progressBoxOpen_ = false;
        AfterABox();
    });
}

void TApplication::ShowException(const std::exception& error) {
    MessageBox(ErrorText(error), Title, MB_OK | MB_ICONSTOP);
}

}  // namespace tavrel
