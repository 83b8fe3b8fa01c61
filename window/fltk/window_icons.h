#pragma once

namespace tavrel {

// Gives every window the program opens its icon at 16 to 128 pixels, so that
// a title bar, a task bar and an Alt+Tab switcher each find the size they
// draw instead of scaling one. The images are inside the program.
void UseTheWindowIcons();

}  // namespace tavrel
