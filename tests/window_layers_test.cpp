// The window's state as its transitions leave it: what is on top, the run's
// own layer under the boxes, what is to go unanswered, and the end.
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
    layers.Opened(WindowState::CloseQuestion);
    EXPECT_EQ(layers.Top(), WindowState::CloseQuestion);
    EXPECT_EQ(layers.RunState(), WindowState::Running);
    EXPECT_TRUE(layers.BoxOrMenuUp());

    // The last packet begins under the question: the run's layer follows,
    // and the question, let go, is to be asked anew.
    layers.LastPacketBegan();
    layers.TopNoLongerHolds();
    EXPECT_EQ(layers.RunState(), WindowState::LastPacketOut);
    EXPECT_TRUE(layers.TopLetGo());
    layers.Closed();
    EXPECT_EQ(layers.Top(), WindowState::LastPacketOut);
    EXPECT_FALSE(layers.TopLetGo());

    // A box still up when the run ends goes unanswered; the program goes on.
    layers.Opened(WindowState::Notice);
    layers.RunEnded();
    EXPECT_EQ(layers.RunState(), WindowState::Idle);
    EXPECT_EQ(layers.Top(), WindowState::Notice);
    EXPECT_TRUE(layers.TopLetGo());
    layers.Closed();
    EXPECT_EQ(layers.Top(), WindowState::Idle);
    EXPECT_FALSE(layers.Ending());
}

TEST(WindowLayers, AnEndLetsEveryLayerGoAndKeepsItsStatus) {
    WindowLayers layers;
    layers.Opened(WindowState::PortMenu);
    layers.EndWithStatus(143);
    layers.EverythingGoes();
    EXPECT_TRUE(layers.Ending());
    EXPECT_TRUE(layers.TopLetGo());
    layers.Closed();
    EXPECT_TRUE(layers.Ending()) << "the main window's own layer no longer holds";
    EXPECT_EQ(layers.ExitStatus(), 143);
}

}  // namespace
}  // namespace tavrel
