// The Linux program near the top of the scale range on a small screen: 192
// dots per inch on 1024x768, in German, whose offer buttons are the widest.
// Every box and menu stays whole on the screen, and an "@" in a device's
// name or a path the owner set cuts nothing after it.
#include "e2e/erase_scenarios.h"
#include "e2e/screen_text.h"
#include "support/sysfs_tree.h"
#include "support/test_locales.h"

namespace tavrel::testing {
namespace {

// The scenarios are the other end-to-end tests'; only the buttons' places
// are taken from them here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EraseEndToEnd);

constexpr int kClientWidth = 242;
// Set for com3: no device is there, so its error box offers the ports
// present; FLTK would read "@home..." as the name of a symbol.
const char* const kPathWithAnAt = "/nonexistent/tavrel@home/com3";

// Where to leave the pictures of the boxes when TAVREL_SHOTS names a folder.
void TakeAShotWhenAsked(const std::string& name, const std::map<std::string, int>& at) {
    const char* folder = getenv("TAVREL_SHOTS");
    if (folder == nullptr || *folder == '\0') return;
    testing::Run("xwd -silent -root | xwdtopnm 2>/dev/null | pnmcut " + std::to_string(at.at("X")) + " " +
        std::to_string(at.at("Y")) + " " + std::to_string(at.at("WIDTH")) + " " + std::to_string(at.at("HEIGHT")) +
        " | pnmtopng > " + folder + "/" + name + ".png");
}

// The windows on screen now, with their places: a menu is one of these,
// with no title to find it by.
std::map<unsigned long, std::map<std::string, int>> WindowsOnScreen() {
    std::map<unsigned long, std::map<std::string, int>> shown;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return shown;
    for (const auto& [window, attributes] : VisibleTopLevelWindows(display)) {
        shown[window] = {{"X", attributes.x}, {"Y", attributes.y}, {"WIDTH", attributes.width},
                         {"HEIGHT", attributes.height}};
    }
    XCloseDisplay(display);
    return shown;
}

::testing::AssertionResult WholeOnTheScreen(const std::map<std::string, int>& at) {
    const auto [width, height] = ScreenSize();
    if (at.at("X") >= 0 && at.at("Y") >= 0 && at.at("X") + at.at("WIDTH") <= width &&
        at.at("Y") + at.at("HEIGHT") <= height) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << at.at("WIDTH") << "x" << at.at("HEIGHT") << " at " << at.at("X") << ","
                                         << at.at("Y") << " on a " << width << "x" << height << " screen";
}

class OnASmallScreenAtHighScale : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X server (the test command runs one)";
        ASSERT_EQ(ScreenSize(), std::make_pair(1024, 768)) << "the test command runs a 1024x768 screen";
        if (system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace for the fixture ports";
        testing::Run("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:\t192\n'");
        program_ = StartWithThreeAdapters();
        const auto window = WaitForWindow("Tavrel", 30s);
        ASSERT_TRUE(window) << "the main window did not appear";
        window_ = *window;
        ASSERT_TRUE(WaitUntilPainted(window_, 10s)) << "the main window never drew itself";
        scale_ = static_cast<double>(Geometry(window_).at("WIDTH")) / kClientWidth;
    }
    void TearDown() override { testing::Run("xprop -root -remove RESOURCE_MANAGER"); }

    // The program in a mount namespace of its own whose /sys and /dev are a
    // fixture tree of three USB adapters, the last with a name wider than
    // the screen, holding an "@"; no port of this machine is reached.
    static std::unique_ptr<ChildProcess> StartWithThreeAdapters() {
        static SysfsTree tree;
        static const bool built = [] {
            tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
            tree.AddUsb("ttyUSB1", 2, "Prolific", "USB-Serial Controller D");
            tree.AddUsb("ttyUSB2", 3, "Acme",
                        "Serial@Lab RS-232 level converter with a rather long name its maker chose, serial A502XYZ1");
            return true;
        }();
        (void)built;
        const PortPlaces places = tree.Places();
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{"unshare", "-m", "sh", "-c", "mount --bind \"$0\" /sys && mount --rbind \"$1\" /dev && exec \"$2\"",
                                     places.sysfs, places.dev, TAVREL_PROGRAM},
            InLocale("de_DE.UTF-8", {{"TAVREL_COM1", kMissingDevice},
                                     {"TAVREL_COM2", kMissingDevice},
                                     {"TAVREL_COM3", kPathWithAnAt},
                                     {"TAVREL_LOCALEDIR", TAVREL_BUILD_LOCALEDIR}}));
    }

    int S(int length) const { return static_cast<int>(length * scale_ + 0.5); }

    std::unique_ptr<ChildProcess> program_;
    std::string window_;
    double scale_ = 1;
};

TEST_F(OnASmallScreenAtHighScale, TheBoxThatOffersPortsIsWholeOnTheScreenAndShowsTheTextAfterAnAt) {
    ClickAt(window_, S(kButtonX), S(kButtonY[2]));
    const auto box = WaitForWindow("tavrel", 10s);
    ASSERT_TRUE(box) << "no error box for com3";
    ASSERT_TRUE(WaitUntilPainted(*box, 10s));
    const auto at = Geometry(*box);
    EXPECT_TRUE(WholeOnTheScreen(at)) << "the offer box";
    TakeAShotWhenAsked("offer-box-de-192dpi-1024x768", at);

    // The explanation names the path whole, what follows the "@" included.
    std::string read;
    for (const std::string& line : TextOnScreen({at.at("X"), at.at("Y"), at.at("WIDTH"), at.at("HEIGHT")}, "deu")) {
        read += line + "\n";
    }
    EXPECT_NE(read.find("home/com3"), std::string::npos) << "read:\n" << read;
    PressKey(*box, "Escape");
    EXPECT_TRUE(WaitForNoWindow("tavrel", 5s));
}

TEST_F(OnASmallScreenAtHighScale, ThePortMenuIsWholeOnTheScreen) {
    const auto before = WindowsOnScreen();
    testing::Run("xdotool mousemove --window " + window_ + " " + std::to_string(S(kButtonX)) + " " +
                 std::to_string(S(kButtonY[0])) + " click 3");
    std::map<std::string, int> menu;
    for (int tries = 0; tries < 250 && menu.empty(); ++tries) {
        for (const auto& [id, at] : WindowsOnScreen()) {
            if (before.count(id) == 0) menu = at;
        }
        if (menu.empty()) std::this_thread::sleep_for(20ms);
    }
    ASSERT_FALSE(menu.empty()) << "a right-click on com1 opened no menu";
    ASSERT_TRUE(WindowsTitled("tavrel").empty()) << "the right-click started a run";
    ASSERT_TRUE(WaitUntilPainted(menu.at("X"), menu.at("Y"), menu.at("WIDTH"), menu.at("HEIGHT"), 10s));
    EXPECT_TRUE(WholeOnTheScreen(menu)) << "the port menu";
    // The line too wide for the screen keeps its end: the adapter's serial.
    const auto lines = TextOnScreen({menu.at("X"), menu.at("Y"), menu.at("WIDTH"), menu.at("HEIGHT")}, "eng");
    ASSERT_EQ(lines.size(), 3u) << "the menu has a line for each adapter";
    EXPECT_NE(lines.back().find("serial A502XYZ1"), std::string::npos) << "read: " << lines.back();
    EXPECT_NE(lines.back().find("..."), std::string::npos) << "read: " << lines.back();
    TakeAShotWhenAsked("port-menu-de-192dpi-1024x768", menu);
    testing::Run("xdotool key Escape");
}

}  // namespace
}  // namespace tavrel::testing
