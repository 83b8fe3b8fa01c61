#pragma once
// The window's state as it follows a run: what is up on screen as the rule
// book sees it, the run's phase, what is due to be shown and how the program
// is to end. Held rather than worked out, changed only at its transitions,
// each one call, and answering every event through the rule book. Links no
// toolkit: the application carries out on screen what it decides.

#include <cstddef>
#include <vector>

#include "erase_link/erase_run.h"
#include "window/window_rules.h"

namespace tavrel {

// What the window is to show next, now that nothing is up over the run.
enum class WindowDue {
    Nothing,
    // The close question again, in the words for a whole sequence: it was
    // let go as the last packet began, and that packet is now out whole.
    QuestionAgain,
    Notice,           // the "Finish" notice, the port still held behind it
    TheRunsEnd,       // how the run ended, when that needs a box (a cancel, an error)
    MainWindowClose,  // the program ends, with nothing left up and no run
};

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
    // Whether the run's last packet has gone out whole.
    bool SequenceOut() const { return sequenceOut_; }
    WindowDue Due() const;

    // Answers an event as the rule book says, with what that changes here;
    // the outcome is for the application to carry out on screen.
    WindowOutcome Answer(WindowEvent event);
    // The program is to end, with this status, once the event is answered.
    void EndWithStatus(int status) { exitStatus_ = status; }
    // The program is to end: every layer goes unanswered (the owner's yes
    // to the close question, or an event the rule book ends on).
    void EverythingGoes();

    // A box or a menu, on top for as long as it is up; they nest, so the
    // one on top is the one that goes first. The notice or the question
    // opened is no longer due.
    void Opened(WindowState boxOrMenu);
    void Closed() { layers_.pop_back(); }

    // A run starts only from the main window alone.
    void RunBegan();
    // Each phase the run goes through, once and in order, up to the notice.
    void RunMovedOn(RunPhase phase);
    // The run has ended and its port is released: whatever is up over it no
    // longer holds, and its end is to be told unless the program is ending.
    void RunEnded();
    void EndTold() { endUntold_ = false; }
    void MainWindowClosed() { mainWindowClosed_ = true; }

private:
    struct Layer {
        WindowState state;
        bool holds = true;
    };
    // Where the run's layer is, or 0 (the main window's) while no run lasts.
    std::size_t RunLayer() const;

    std::vector<Layer> layers_{Layer{WindowState::Idle}};
    bool sequenceOut_ = false;
    bool questionAgain_ = false;
    bool noticeDue_ = false;
    bool endUntold_ = false;
    bool mainWindowClosed_ = false;
    int exitStatus_ = 0;
};

}  // namespace tavrel
