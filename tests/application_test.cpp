// The application object's rules, and errors from a click reaching the owner,
// through an application whose message boxes are recorded instead of shown.
#include "ui/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "erase_link/exception.h"
#include "support/test_ports.h"
#include "ui/main_form.h"

namespace tavrel {
namespace {

TEST(ApplicationTitleFromPath, TakesFileNameUpToFirstFullStopLowerCasedAfterFirstLetter) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/tavrel", "tavrel"},
        {"C:\\Program Files\\Tavrel\\TAVREL.EXE", "Tavrel"},
        {"C:\\x\\Tavrel.exe", "Tavrel"},
        {"/opt/x.y/tAVREL.backup.exe", "tavrel"},
        {"eRASER", "eraser"},
        {"/a/.hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
}

TEST(WithFullStop, AppendsOnlyAfterCharactersSortingAfterFullStop) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Error: Can not open com1", "Error: Can not open com1."},
        {"Error: Can not configure com2", "Error: Can not configure com2."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"Trailing blank ", "Trailing blank "},
        {"Dash-", "Dash-"},
        {"Slash/", "Slash/."},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9."},
    };
    for (const auto& c : cases) EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
}

struct Box {
    std::string text, caption;
    unsigned flags;
    bool operator==(const Box& o) const { return text == o.text && caption == o.caption && flags == o.flags; }
};
void PrintTo(const Box& b, std::ostream* os) { *os << b.caption << " / " << b.text << " / " << b.flags; }

class RecordingApplication : public TApplication {
public:
    void MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        boxes.push_back({text, caption, flags});
    }
    std::vector<Box> boxes;
};

TEST(TApplication, ShowsAnErrorFromAHandlerWithStopIconAndGoesOn) {
    RecordingApplication application;
    application.Title = "tavrel";
    application.HandleEvent([] { throw Exception("Error: Can not configure com2"); });
    application.HandleEvent([] {});
    EXPECT_THAT(application.boxes,
                ::testing::ElementsAre(Box{"Error: Can not configure com2.", "tavrel", MB_OK | MB_ICONSTOP}));
}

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
