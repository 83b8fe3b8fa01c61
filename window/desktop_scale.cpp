#include "window/desktop_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "window/box_layout.h"

namespace tavrel {
namespace {

// A scale is taken within these bounds: a setting beyond one gives that
// bound (the fit to the screen then has the last word), not the 100 % of a
// setting that is no number at all.
constexpr double kSmallestScale = 0.5, kLargestScale = 8.0;

// The whole text as a number; 0 when it is not one.
double Number(const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return *end == '\0' ? value : 0;
}

// 0 for no scale (not a number, or none above zero).
double BoundedOrZero(double scale) { return scale > 0 ? std::clamp(scale, kSmallestScale, kLargestScale) : 0; }

// "Xft.dpi:\t192" on a line of its own, among other resources. Read without
// a string stream, whose locale the window would set up at start-up for it.
double XftDpiScale(const std::string& resources) {
    for (std::size_t at = 0; at < resources.size();) {
        const std::size_t end = std::min(resources.find('\n', at), resources.size());
        const std::string line = resources.substr(at, end - at);
        at = end + 1;
        const std::string key = "Xft.dpi:";
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::size_t start = line.find_first_not_of(" \t", key.size());
        if (start == std::string::npos) return 0;
        std::string value = line.substr(start);
        value.erase(value.find_last_not_of(" \t\r") + 1);
        return BoundedOrZero(Number(value.c_str()) / 96.0);
    }
    return 0;
}

}  // namespace

double DesktopScale(const std::string& xResources, const char* gdkScale, const char* qtScaleFactor) {
    for (const double scale :
         {XftDpiScale(xResources), BoundedOrZero(Number(gdkScale)), BoundedOrZero(Number(qtScaleFactor))}) {
        if (scale > 0) return scale;
    }
    return 1.0;
}

double FittedScale(double desktopScale, int workAreaWidth, int workAreaHeight) {
    // At 96 dots per inch: the widest message box, and the main window with
    // its frame.
    const double widest = box::kWidestBox, tallest = kMainWindowHeight;
    const double fits = std::min(workAreaWidth / widest, workAreaHeight / tallest);
    return std::max(1.0, std::min(desktopScale, fits));
}

int Scaled(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

}  // namespace tavrel
