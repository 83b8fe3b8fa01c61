// The form's handlers on the real serial line, with errors recorded.
#include "ui/main_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/recording_application.h"
#include "support/test_ports.h"

namespace tavrel {
namespace {

using testing::Box;
using testing::RecordingApplication;

TEST(TForm1, ClickOnAPortThatCannotBeOpenedShowsTheOpenErrorEachTime) {
    testing::PointAllPortsAtMissingDevices();
    RecordingApplication application;
    application.Title = "tavrel";
    TForm1 form(application);
    ASSERT_EQ(form.Controls.size(), 4u);
    for (int click = 0; click < 2; ++click) application.HandleEvent(form.Controls[2].onClick);
    application.HandleEvent(form.Controls[0].onClick);
    const Box open3{"Error: Can not open com3.", "tavrel", MB_OK | MB_ICONSTOP};
    const Box open1{"Error: Can not open com1.", "tavrel", MB_OK | MB_ICONSTOP};
    EXPECT_THAT(application.boxes, ::testing::ElementsAre(open3, open3, open1));
}

}  // namespace
}  // namespace tavrel
