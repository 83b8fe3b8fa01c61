#pragma once
// What is up on screen as the rule book sees it, and how the program is to
// end: the window's state, held rather than worked out, and changed only at
// its transitions, each one call. Links no toolkit.

#include <cstddef>
#include <vector>

#include "window/window_rules.h"

namespace tavrel {

// From the main window at the bottom to the box or menu on top, with a
// run's own layer (before or after its last packet) just over the main
// window while the run lasts. A layer that no longer holds is to go
// unanswered: the question once the last packet has begun or the run has
// ended; every one once the program is to end.
class WindowLayers {
public:
    // The rule book's state: the layer on top.
    WindowState Top() const { return layers_.back().state; }
    // The run's layer: Running, LastPacketOut, or Idle while no run lasts.
    WindowState RunState() const;
    bool BoxOrMenuUp() const { return Top() != WindowState::Idle && Top() != RunState(); }
    // Whether the box or menu on top is to close now, unanswered.
    bool TopLetGo() const { return !layers_.back().holds; }
    // The program is to end: the main window's own layer no longer holds.
    bool Ending() const { return !layers_.front().holds; }
    int ExitStatus() const { return exitStatus_; }

    // A box or a menu, on top for as long as it is up; they nest, so the
    // one on top is the one that goes first.
    void Opened(WindowState boxOrMenu) { layers_.push_back({boxOrMenu}); }
    void Closed() { layers_.pop_back(); }
    // A run starts only from the main window alone.
    void RunBegan() { layers_.insert(layers_.begin() + 1, Layer{WindowState::Running}); }
    void LastPacketBegan();
    // Whatever is up over the run no longer holds once it is gone.
    void RunEnded();
    // The question on top no longer holds: it is to be asked anew.
    void TopNoLongerHolds() { layers_.back().holds = false; }
    // The program is to end, with this status.
    void EverythingGoes() {
        for (Layer& layer : layers_) layer.holds = false;
    }
    void EndWithStatus(int status) { exitStatus_ = status; }

private:
    struct Layer {
        WindowState state;
        bool holds = true;
    };
    // Where the run's layer is, or 0 (the main window's) while no run lasts.
    std::size_t RunLayer() const;

    std::vector<Layer> layers_{Layer{WindowState::Idle}};
    int exitStatus_ = 0;
};

}  // namespace tavrel
