#pragma once

#include <string>

namespace tavrel {

// How much larger than at 96 dots per inch the desktop wants its windows:
// Xft.dpi from the X resources when they set it, else GDK_SCALE, else
// QT_SCALE_FACTOR, else 1. Values that make no sense count as unset.
double DesktopScale(const std::string& xResources, const char* gdkScale, const char* qtScaleFactor);

// The scale the program uses: the desktop's, kept within what shows whole on
// a work area of the given size. Never below 1, where the form was laid out
// and every instruction line shows; never above what still fits the widest
// box and the main window on that work area, and never below 1 for that.
double FittedScale(double desktopScale, int workAreaWidth, int workAreaHeight);

// A length of the form, laid out at 96 dots per inch, at the given scale.
// At 1 it is the length itself, to the pixel.
int Scaled(int length, double scale);

}  // namespace tavrel
