#include "window/application.h"
#include "window/box_layout.h"

#include <cctype>
#include <cstdio>
#include <csignal>

#include "words/error_text.h"
#include "words/run_progress.h"
#include "window/main_form.h"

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

TApplication::~TApplication() = default;

void TApplication::Initialize() { platform_->Initialize(); }

void TApplication::CreateForm(std::unique_ptr<TForm1>& form) {
    form = std::make_unique<TForm1>(*this);
    platform_->CreateMainWindow(*form);
}

void TApplication::Run() { platform_->Run(); }

void TApplication::HandleEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

// A box's or a menu's layer, on top for as long as it is up.
class TApplication::ShownWhileUp {
public:
    ShownWhileUp(WindowLayers& layers, WindowState state) : layers_(layers) { layers_.Opened(state); }
    ~ShownWhileUp() { layers_.Closed(); }
    ShownWhileUp(const ShownWhileUp&) = delete;
    ShownWhileUp& operator=(const ShownWhileUp&) = delete;

private:
    WindowLayers& layers_;
};

void TApplication::RunBegan(FollowedRun& run) {
    run_ = &run;
    layers_.RunBegan();
    platform_->RunBegins(run.Port());
}

void TApplication::RunMovedOn(RunPhase phase) {
    if (phase != RunPhase::LastPacket || layers_.RunState() == WindowState::Idle) return;
    layers_.LastPacketBegan();
    Answer(WindowEvent::LastPacketBegan);
}

void TApplication::RunEnded() {
    if (run_ == nullptr || layers_.RunState() == WindowState::Idle) return;
    layers_.RunEnded();
    run_ = nullptr;
    platform_->RunOver();
    if (Ending() && !layers_.BoxOrMenuUp()) platform_->CloseMainWindow();
}

WindowOutcome TApplication::Answer(WindowEvent event) {
    const WindowOutcome outcome = Rule(State(), event);
    switch (outcome) {
        case WindowOutcome::End: EndWithEverythingGone(); break;
        case WindowOutcome::EndRunThenEnd: EndTheRunThenEnd(); break;
        case WindowOutcome::AskWhetherToStop: AskWhetherToStop(); break;
        case WindowOutcome::AskAsComplete:
            layers_.TopNoLongerHolds();
            platform_->DismissMenusAndBoxes();
            break;
        default: break;
    }
    return outcome;
}

void TApplication::MainWindowGone() { Answer(WindowEvent::Destroyed); }

void TApplication::EndForSignal(int signalNumber) {
    layers_.EndWithStatus(128 + signalNumber);
    Answer(WindowEvent::Signal);
}

// Nothing can be shown any more, and no event loop comes back: the run is
// ended here, and the standard error is where the owner learns how.
void TApplication::DisplayLost() {
    const std::string port = RunInProgress() ? run_->Port() : std::string();
    Answer(WindowEvent::DisplayLost);
    const bool sequenceSent = RunInProgress() && run_->EndAndWait();
    // Through stdio, as the terminal's faces write: <iostream>'s streams
    // would be set up at every start of the window for this one line.
    std::fputs(ProgramsLine(DisplayLostText(port, sequenceSent)).c_str(), stderr);
    std::fflush(stderr);
}

void TApplication::SessionEnding() {
    if (!RunInProgress()) return;
    EndForSignal(SIGTERM);
    // No event loop comes back before the system ends the program: wait here.
    if (RunInProgress()) run_->EndAndWait();
}

// Nothing left up may start a run: every menu and box goes first, and the
// main window closes when the last of them has.
void TApplication::EndWithEverythingGone() {
    layers_.EverythingGoes();
    if (layers_.BoxOrMenuUp()) {
        platform_->DismissMenusAndBoxes();
        return;
    }
    platform_->CloseMainWindow();
}

void TApplication::EndTheRunThenEnd() {
    layers_.EverythingGoes();
    platform_->DismissMenusAndBoxes();
    Wake();
}

// Asked once, and kept true to the run: let go when the last packet begins
// while it is up, it is asked again once the run tells that packet is out
// whole (a few milliseconds later), in the words for a whole sequence, whose
// yes closes without waiting; the default then keeps the program to the
// notice.
void TApplication::AskWhetherToStop() {
    // The run's own wake-up ends each wait; the bound only keeps a lost one
    // from holding the question back.
    constexpr std::chrono::seconds kAtMost{1};
    BoxAnswer answer = kNoAnswer;
    bool complete = false;
    do {
        while (layers_.RunState() == WindowState::LastPacketOut && !run_->SequenceSent() && !Ending()) ProcessEvents(kAtMost);
        complete = RunInProgress() && run_->SequenceSent();
        answer = complete ? ShowBoxAs(WindowState::CloseQuestion, SequenceCompleteQuestion(), Title,
                                      {BoxButtons::YesNoDefaultNo, BoxSign::Question})
                          : ShowBoxAs(WindowState::CloseQuestion, StopTheRunQuestion(), Title,
                                      {BoxButtons::YesNo, BoxSign::Question});
    } while (answer == kNoAnswer && !Ending() && RunInProgress() && !complete);
    if (answer == BoxAnswer::Yes) EndTheRunThenEnd();
}

void TApplication::OpenPortMenu(WindowEvent opener, const Control& control,
                                const std::function<std::string(const std::vector<PortMenuEntry>&)>& show) {
    if (Ending() || Rule(State(), opener) != WindowOutcome::OpenPortMenu || !control.portMenu || !control.onPortChosen) {
        return;
    }
    std::string device;
    {
        const ShownWhileUp menu(layers_, WindowState::PortMenu);
        device = show(control.portMenu());
    }
    if (Ending()) {
        EndWithEverythingGone();
        return;
    }
    if (!device.empty()) HandleEvent([&] { control.onPortChosen(device); });
}

void TApplication::ShowNotice() {
    ShowBoxAs(WindowState::Notice, NoticeText(), NoticeCaption(), {BoxButtons::Ok, BoxSign::NoSign});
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
    if (Ending() && !layers_.BoxOrMenuUp() && !RunInProgress()) {
        platform_->CloseMainWindow();
        return;
    }
    if (!platform_->FocusProgressBox()) platform_->FocusMainWindowItself();
}

BoxAnswer TApplication::MessageBox(const std::string& text, const std::string& caption, BoxStyle style) {
    return ShowBoxAs(WindowState::ErrorBox, text, caption, style);
}

BoxAnswer TApplication::ShowBoxAs(WindowState state, const std::string& text, const std::string& caption,
                                  BoxStyle style) {
    if (Ending()) return kNoAnswer;
    BoxAnswer answer = kNoAnswer;
    {
        const ShownWhileUp box(layers_, state);
        answer = platform_->ShowMessageBox(text, caption, style);
        if (BoxesShouldLetGo()) answer = kNoAnswer;
    }
    AfterABox();
    return answer;
}

int TApplication::OfferPorts(const std::string& text, const std::string& caption,
                             const std::vector<std::string>& offered) {
    if (Ending()) return -1;
    int chosen = -1;
    {
        const ShownWhileUp box(layers_, WindowState::OfferBox);
        chosen = platform_->ShowPortOfferBox(text, caption, offered);
    }
    if (Ending()) chosen = -1;
    AfterABox();
    return chosen;
}

std::unique_ptr<ProgressBox> TApplication::OpenProgressBox(const std::string& caption) {
    return std::make_unique<FocusReturningProgressBox>(platform_->ShowProgressBox(caption), [this] { AfterABox(); });
}

void TApplication::ShowException(const std::exception& error) {
    MessageBox(ErrorText(error, box::kLongestName), Title, {BoxButtons::Ok, BoxSign::Stop});
}

}  // namespace tavrel
