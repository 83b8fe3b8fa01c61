/*
 * Keeps a stack of layers and puts the top one's state, with each event, to Rule. Letting a layer
 * go only clears its holds; it stays in the stack until Closed or RunEnded removes it, so Due
 * gives Nothing while a box is still up. The run's phases set flags that Due reads once the boxes
 * are gone.
 */
#include "window/window_layers.h"

namespace tavrel {

std::size_t WindowLayers::RunLayer() const {
    // Starts past the main window's layer, which leaves 0 free to mean that no run lasts.
    for (std::size_t i = 1; i < layers_.size(); ++i) {
        if (layers_[i].state == WindowState::Running || layers_[i].state == WindowState::LastPacketOut) return i;
    }
    return 0;
}

WindowState WindowLayers::RunState() const {
    const std::size_t layer = RunLayer();
    return layer != 0 ? layers_[layer].state : WindowState::Idle;
}

// One thing at a time, and only over the main window or the run: what the
// owner asked first (the question), then what the run brings.
WindowDue WindowLayers::Due() const {
    if (BoxOrMenuUp()) return WindowDue::Nothing;
    if (Ending()) {
        // While the run's layer is still there this gives Nothing: the main window closes only
        // after RunEnded.
        return RunState() == WindowState::Idle && !mainWindowClosed_ ? WindowDue::MainWindowClose : WindowDue::Nothing;
    }
    if (questionAgain_ && sequenceOut_) return WindowDue::QuestionAgain;
    if (noticeDue_) return WindowDue::Notice;
    if (endUntold_) return WindowDue::TheRunsEnd;
    return WindowDue::Nothing;
}

WindowOutcome WindowLayers::Answer(WindowEvent event) {
    const WindowOutcome outcome = Rule(Top(), event);
    switch (outcome) {
        case WindowOutcome::End:
        case WindowOutcome::EndRunThenEnd: EverythingGoes(); break;
        case WindowOutcome::AskAsComplete:
            // Only CloseQuestion has this outcome, so the top layer is the question itself.
            layers_.back().holds = false;
            questionAgain_ = true;
            break;
        default: break;
    }
    return outcome;
}

void WindowLayers::Opened(WindowState boxOrMenu) {
    if (boxOrMenu == WindowState::CloseQuestion) questionAgain_ = false;
    if (boxOrMenu == WindowState::Notice) noticeDue_ = false;
    layers_.push_back({boxOrMenu});
}

void WindowLayers::RunBegan() {
    layers_.insert(layers_.begin() + 1, Layer{WindowState::Running});
    sequenceOut_ = questionAgain_ = noticeDue_ = endUntold_ = false;
}

void WindowLayers::RunMovedOn(RunPhase phase) {
    const std::size_t layer = RunLayer();
    if (layer == 0) return;
    switch (phase) {
        case RunPhase::LastPacket: layers_[layer].state = WindowState::LastPacketOut; break;
        case RunPhase::WaitingForReboot: sequenceOut_ = true; break;
        case RunPhase::Notice: noticeDue_ = true; break;
        default: break;
    }
}

void WindowLayers::RunEnded() {
    const std::size_t layer = RunLayer();
    if (layer == 0) return;
    // Done before the erase shifts the indices: with main window, run and question, layer is 1,
    // the question at 2 is let go and then moves down to 1.
    for (std::size_t above = layer + 1; above < layers_.size(); ++above) layers_[above].holds = false;
    layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(layer));
    questionAgain_ = noticeDue_ = false;
    endUntold_ = !Ending();
}

void WindowLayers::EverythingGoes() {
    // The main window's layer is among them, which is what makes Ending() true.
    for (Layer& layer : layers_) layer.holds = false;
}

}  // namespace tavrel
