#pragma once
// The words on the buttons of the boxes, as both builds label them.

#include <string>

namespace tavrel {

// A question's answers and a message's one button.
std::string YesButton();
std::string NoButton();
std::string OkButton();

// The progress box's button that stops a run.
std::string CancelButton();

// The error box's button that erases on a port present instead of the one
// clicked: "Erase on /dev/ttyUSB0", the device shown as names are. Each
// toolkit marks it up for its buttons.
std::string EraseOnButton(const std::string& device);

// A port's button in the main window: "Erase Port 0 of HP49 on com1".
std::string PortButtonCaption(const std::string& port);

// Its tooltip: where the port goes right now, as DescribePort words it, and
// under it that the menu reaches the others.
std::string PortButtonTooltip(const std::string& described);

}  // namespace tavrel
