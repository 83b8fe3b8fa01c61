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

void TApplication::Run() {
    platform_->Run();
    if (RunInProgress()) run_->EndAndWait();
}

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

void TApplication::Follow(std::unique_ptr<FollowedRun> run) {
    run_ = std::move(run);
    layers_.RunBegan();
    platform_->RunBegins(run_->Port());
}

void TApplication::StepTheRun() {
    HandleEvent([this] {
        if (run_ != nullptr && run_->Look().Ended()) RunIsOver();
        ShowWhatIsDue();
    });
}

void TApplication::RunMovedOn(RunPhase phase) {
    if (run_ == nullptr) return;
    layers_.RunMovedOn(phase);
    if (phase == RunPhase::LastPacket) Answer(WindowEvent::LastPacketBegan);
}

// Its port is released and its box closed; what it leaves to tell is told
// once nothing else is up.
void TApplication::RunIsOver() {
    ended_ = std::move(run_);
    layers_.RunEnded();
    platform_->RunOver();
}

// Each of these opens a box, whose own loop steps the run meanwhile and
// shows nothing more: what is due stays due until the box is gone.
void TApplication::ShowWhatIsDue() {
    for (WindowDue due = layers_.Due(); due != WindowDue::Nothing; due = layers_.Due()) {
        switch (due) {
            case WindowDue::QuestionAgain: AskWhetherToStop(); break;
            case WindowDue::Notice: ShowNotice(); break;
            case WindowDue::TheRunsEnd: TellHowTheRunEnded(); break;
            case WindowDue::MainWindowClose: CloseMainWindow(); break;
            case WindowDue::Nothing: break;
        }
    }
    if (Ending()) ended_.reset();
}

void TApplication::ShowNotice() {
    ShowBoxAs(WindowState::Notice, NoticeText(), NoticeCaption(), {BoxButtons::Ok, BoxSign::NoSign});
    if (run_ != nullptr) run_->NoticeDismissed();
}

void TApplication::TellHowTheRunEnded() {
    layers_.EndTold();
    const std::unique_ptr<FollowedRun> ended = std::move(ended_);
    if (ended != nullptr) HandleEvent([&] { ended->TellHowItEnded(); });
}

void TApplication::CloseMainWindow() {
    layers_.MainWindowClosed();
    platform_->CloseMainWindow();
}

WindowOutcome TApplication::Answer(WindowEvent event) {
    const WindowOutcome outcome = layers_.Answer(event);
    switch (outcome) {
        case WindowOutcome::End: EndWithEverythingGone(); break;
        case WindowOutcome::EndRunThenEnd: EndTheRunThenEnd(); break;
        case WindowOutcome::AskWhetherToStop: AskWhetherToStop(); break;
        case WindowOutcome::AskAsComplete: platform_->DismissMenusAndBoxes(); break;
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
    if (layers_.BoxOrMenuUp()) {
        platform_->DismissMenusAndBoxes();
        return;
    }
    ShowWhatIsDue();
}

// The run's next step ends it (RunFace's Request); every box goes meanwhile.
void TApplication::EndTheRunThenEnd() {
    platform_->DismissMenusAndBoxes();
    Wake();
}

// Kept true to the run: before its last packet, whether to stop it; once
// the last packet is out whole, in the words for a whole sequence, whose yes
// closes without waiting and whose default keeps the program to the notice.
// Let go as the last packet begins, the question is due again once that
// packet is out (a few milliseconds later).
void TApplication::AskWhetherToStop() {
    const BoxAnswer answer =
        layers_.SequenceOut()
            ? ShowBoxAs(WindowState::CloseQuestion, SequenceCompleteQuestion(), Title,
                        {BoxButtons::YesNoDefaultNo, BoxSign::Question})
            : ShowBoxAs(WindowState::CloseQuestion, StopTheRunQuestion(), Title, {BoxButtons::YesNo, BoxSign::Question});
    if (answer != BoxAnswer::Yes) return;
    layers_.EverythingGoes();
    EndTheRunThenEnd();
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
// What is due once it has gone comes with the run's next step.
void TApplication::AfterABox() {
    if (layers_.Due() == WindowDue::MainWindowClose) {
        CloseMainWindow();
        return;
    }
    if (!platform_->FocusProgressBox()) platform_->FocusMainWindowItself();
    if (layers_.Due() != WindowDue::Nothing) Wake();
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
