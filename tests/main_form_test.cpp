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
    // The owner's line exactly, then after a blank line why: the variable
    // points at a path that is not there.
    const auto openError = [](const std::string& port) {
        return ::testing::AllOf(
            ::testing::Field(&Box::text, ::testing::StartsWith("Error: Can not open " + port + ".\n\n")),
            ::testing::Field(&Box::text, ::testing::HasSubstr("TAVREL_" + std::string("COM") + port.substr(3) +
                                                              " names " + testing::kMissingDevice)),
            ::testing::Field(&Box::caption, "tavrel"), ::testing::Field(&Box::flags, MB_OK | MB_ICONSTOP));
    };
    EXPECT_THAT(application.boxes, ::testing::ElementsAre(openError("com3"), openError("com3"), openError("com1")));
}

}  // namespace
}  // namespace tavrel
