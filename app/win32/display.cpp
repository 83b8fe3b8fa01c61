#include "app/display.h"

namespace tavrel {

// A Windows program always has its desktop to draw on.
bool DisplayCanBeOpened() { return true; }

}  // namespace tavrel
