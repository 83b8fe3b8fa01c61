#pragma once
// What the boxes over the main window look like, for every build: their
// spacing, the progress box as data, and where a box stands. Each platform
// draws them with its own controls.

#include <array>
#include <functional>
#include <cstddef>
#include <string>
#include <vector>

namespace tavrel {

// A place within a window's client area, or on the screen, in pixels.
struct Rect {
    int left, top, width, height;
};

// The main window's outer size at 96 dots per inch, a classic frame around
// the form: the scale keeps it, and the widest box, on the work area.
inline constexpr int kMainWindowWidth = 250;
inline constexpr int kMainWindowHeight = 236;

// The spacing of a box at 96 dots per inch, as a native dialog spaces it.
namespace box {
inline constexpr int kMargin = 12;
inline constexpr int kGap = 12;  // between a sign and its text, and above the buttons
inline constexpr int kIconSize = 32;
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 23;
inline constexpr int kButtonSpacing = 6;
// Longer lines of a message box wrap, as in a native box, rather than widen
// it off the screen.
inline constexpr int kLongestLine = 460;
// The widest a message box gets: a sign, its gap and the longest line.
inline constexpr int kWidestBox = kMargin + kIconSize + kGap + kLongestLine + kMargin;
// Room kept on the work area for the frame a window manager puts around a
// box, which the box cannot measure before it is up.
inline constexpr int kFrameAllowance = 32;
// The most characters a name (a device, a port as chosen) takes in a box's
// text, about two of its lines: a longer one is shortened in its middle, so
// that the box keeps room for what went wrong and what to do next.
inline constexpr std::size_t kLongestName = 160;
}  // namespace box

enum class ProgressPart { Heading, Bar, StatusLine, Cancel };

struct ProgressPartPlace {
    ProgressPart part;
    Rect place;  // within the client area, at 96 dots per inch
};

// The box that shows a run going on: what runs where (up to two lines), the
// bar, the step with the time left, and Cancel at the bottom right.
struct ProgressBoxLayout {
    static constexpr int ClientWidth = 320;
    static constexpr int ClientHeight = 131;
    static constexpr int kInner = ClientWidth - 2 * box::kMargin;
    // In creation order, which is also the tab order.
    static constexpr std::array<ProgressPartPlace, 4> Parts{{
        {ProgressPart::Heading, {box::kMargin, box::kMargin, kInner, 30}},
        {ProgressPart::Bar, {box::kMargin, 48, kInner, 18}},
        {ProgressPart::StatusLine, {box::kMargin, 70, kInner, 18}},
        {ProgressPart::Cancel,
         {ClientWidth - box::kMargin - box::kButtonWidth, ClientHeight - box::kMargin - box::kButtonHeight,
          box::kButtonWidth, box::kButtonHeight}},
    }};
};

// The text with a line break put inside every word wider than maxWidth, as
// widthOf measures it, so that a box wrapping at word breaks keeps to its
// width: a long device path must not widen a box off the screen. A word is
// broken after a '/', '_' or '-' where that fits, else where it must.
std::string BreakLongWords(const std::string& text, int maxWidth,
                           const std::function<int(const std::string&)>& widthOf);

// Where a window of the given size stands centred over the area: the main
// window over the screen's work area, a box over the main window.
Rect CentredOver(const Rect& area, int width, int height);

// The window made no larger than the work area and moved onto it: a box
// centred over a main window near the screen's edge, or a frame the system
// made larger than the screen, stays whole where the owner can reach it.
Rect KeptOn(const Rect& workArea, const Rect& window);

// Each line of the text no wider than maxWidth, as widthOf measures it:
// whole when it fits, else its head and its tail with "..." between (plain dots, which
// every code page shows), the tail kept longer, since the end of a device's
// name (an adapter's serial) is what tells two adapters apart. Cuts fall
// between UTF-8 characters.
std::string ShortenedInTheMiddle(const std::string& text, int maxWidth,
                                 const std::function<int(const std::string&)>& widthOf);

// The text with at most maxLines lines: whole when it has no more, else its
// first and last lines with one line of "..." for those left out of the
// middle (where an explanation lists the ports present), so that a box keeps
// its cause and its advice and still fits the screen.
std::string LinesKeptToFit(const std::string& text, int maxLines);

// Which buttons stand on which row when a row is at most maxRowWidth wide:
// as many as fit on each, in order, at least one a row. Each row is the
// indices of its buttons.
std::vector<std::vector<std::size_t>> ButtonRows(const std::vector<int>& widths, int spacing, int maxRowWidth);

// A message box's spacing at the scale it is drawn at, and the room a
// toolkit's label keeps clear inside its own box on either side.
struct BoxSpacing {
    int margin, gap, iconSize, buttonHeight, buttonSpacing, labelInset;
    bool sign;  // a sign stands left of the text
};

// Where a message box's parts go: its size, its text's box (top left, beside
// the sign where there is one, at least a sign's height), and each button,
// its rows centred at the bottom. The toolkit measures the text and the
// buttons; the rest is here.
struct BoxPlan {
    int width = 0, height = 0;
    Rect text{};
    std::vector<Rect> buttons;  // in the order of their widths
};

// Where the text starts, and how tall the rows of buttons stand: what the
// toolkit needs to know before it fits the text.
int BoxTextLeft(const BoxSpacing& spacing);
int ButtonRowsHeight(const BoxSpacing& spacing, std::size_t rows);

BoxPlan PlanBox(const BoxSpacing& spacing, int textWidth, int textHeight, const std::vector<int>& buttonWidths,
                const std::vector<std::vector<std::size_t>>& rows);

}  // namespace tavrel
