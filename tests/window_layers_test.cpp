// The window's state as its transitions leave it: what is on top, the run's
// own layer under the boxes, what is to go unanswered, what is due next,
// and the end.
#include "window/window_layers.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(WindowLayers, FollowABoxOverARunThroughItsLastPacketAndItsEnd) {
    WindowLayers layers;
    EXPECT_EQ(layers.Top(), WindowState::Idle);
    EXPECT_FALSE(layers.BoxOrMenuUp());

    layers.RunBegan();
    EXPECT_EQ(layers.Top(), WindowState::Running);
    EXPECT_FALSE(layers.BoxOrMenuUp()) << "the run's own layer is no box";
    EXPECT_EQ(layers.Answer(WindowEvent::Close), WindowOutcome::AskWhetherToStop);
    layers.Opened(WindowState::CloseQuestion);
    EXPECT_EQ(layers.Top(), WindowState::CloseQuestion);
    EXPECT_EQ(layers.RunState(), WindowState::Running);
    EXPECT_TRUE(layers.BoxOrMenuUp());

    // The last packet begins under the question: the run's layer follows,
    // and the question, let go, is due again once the packet is out whole.
    layers.RunMovedOn(RunPhase::LastPacket);
    EXPECT_EQ(layers.Answer(WindowEvent::LastPacketBegan), WindowOutcome::AskAsComplete);
    EXPECT_EQ(layers.RunState(), WindowState::LastPacketOut);
    EXPECT_TRUE(layers.TopLetGo());
    layers.Closed();
    EXPECT_EQ(layers.Top(), WindowState::LastPacketOut);
    EXPECT_FALSE(layers.TopLetGo());
    EXPECT_EQ(layers.Due(), WindowDue::Nothing) << "asked again before the packet is out";
    layers.RunMovedOn(RunPhase::WaitingForReboot);
    EXPECT_TRUE(layers.SequenceOut());
    EXPECT_EQ(layers.Due(), WindowDue::QuestionAgain);
    layers.Opened(WindowState::CloseQuestion);
    EXPECT_EQ(layers.Due(), WindowDue::Nothing) << "one question at a time";

    // The notice falls due under the question, and waits for it to go.
    layers.RunMovedOn(RunPhase::Notice);
    EXPECT_EQ(layers.Due(), WindowDue::Nothing);
    layers.Closed();
    EXPECT_EQ(layers.Due(), WindowDue::Notice);
    layers.Opened(WindowState::Notice);
    EXPECT_EQ(layers.Due(), WindowDue::Nothing);

    // A box still up when the run ends goes unanswered; the program goes on,
    // and how the run ended is told once the box has gone.
    layers.RunEnded();
    EXPECT_EQ(layers.RunState(), WindowState::Idle);
    EXPECT_EQ(layers.Top(), WindowState::Notice);
    EXPECT_TRUE(layers.TopLetGo());
    layers.Closed();
    EXPECT_EQ(layers.Top(), WindowState::Idle);
    EXPECT_EQ(layers.Due(), WindowDue::TheRunsEnd);
    layers.EndTold();
    EXPECT_EQ(layers.Due(), WindowDue::Nothing);
    EXPECT_FALSE(layers.Ending());
}

// A close after the last packet asks nothing: the run ends first, without
// the notice, and only then may the main window close; nothing is told.
TEST(WindowLayers, ACloseAfterTheLastPacketEndsTheRunThenClosesTheWindow) {
    WindowLayers layers;
    layers.RunBegan();
    for (const RunPhase phase : {RunPhase::Sending, RunPhase::LastPacket, RunPhase::WaitingForReboot}) {
        layers.RunMovedOn(phase);
    }
    EXPECT_EQ(layers.Answer(WindowEvent::Close), WindowOutcome::EndRunThenEnd);
    EXPECT_TRUE(layers.Ending());
    EXPECT_EQ(layers.Due(), WindowDue::Nothing) << "closed before the port is released";
    layers.RunMovedOn(RunPhase::Notice);
    EXPECT_EQ(layers.Due(), WindowDue::Nothing) << "the notice, as the program ends";
    layers.RunEnded();
    EXPECT_EQ(layers.Due(), WindowDue::MainWindowClose);
    layers.MainWindowClosed();
    EXPECT_EQ(layers.Due(), WindowDue::Nothing);
    EXPECT_EQ(layers.ExitStatus(), 0);
}

TEST(WindowLayers, AnEndLetsEveryLayerGoAndKeepsItsStatus) {
    WindowLayers layers;
    layers.Opened(WindowState::PortMenu);
    layers.EndWithStatus(143);
    EXPECT_EQ(layers.Answer(WindowEvent::Signal), WindowOutcome::End);
    EXPECT_TRUE(layers.Ending());
    EXPECT_TRUE(layers.TopLetGo());
    EXPECT_EQ(layers.Due(), WindowDue::Nothing) << "the menu goes first";
    layers.Closed();
    EXPECT_TRUE(layers.Ending()) << "the main window's own layer no longer holds";
    EXPECT_EQ(layers.Due(), WindowDue::MainWindowClose);
    EXPECT_EQ(layers.ExitStatus(), 143);
}

}  // namespace
}  // namespace tavrel
