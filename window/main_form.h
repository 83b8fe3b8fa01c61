#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "window/box_layout.h"
#include "window/port_menu.h"

namespace tavrel {

class TApplication;

enum class ControlKind { Button, Memo };

// One control of a form, as data, so that every platform builds the same
// window from it.
struct Control {
    std::string name;
    ControlKind kind;
    int left, top, width, height;  // within the client area
    std::string text;
    std::function<void()> onClick;  // buttons only
    // What a pointer resting on the control is told, looked up each time it
    // is shown: where the button's port goes right now. Buttons only.
    std::function<std::string()> tooltip;
    // The button's port menu, looked up each time it opens, and what choosing
    // a device in it does. Buttons only.
    std::function<std::vector<PortMenuEntry>()> portMenu;
    std::function<void(const std::string& device)> onPortChosen;
};

// The main window: instructions and one button per serial port.
class TForm1 {
public:
    explicit TForm1(TApplication& application);

    std::string Caption = "Tavrel";
    // The outer size is 250 x 236 with a classic frame around this client area.
    static constexpr int Width = kMainWindowWidth;
    static constexpr int Height = kMainWindowHeight;
    static constexpr int ClientWidth = 242;
    static constexpr int ClientHeight = 209;

    // In creation order, which is also the tab order.
    std::vector<Control> Controls;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    // A device chosen in a button's port menu: the same run as a button's,
    // on that device, which the run's messages name.
    void PortChosen(const std::string& device);

private:
    void StartRunOn(const std::string& port);
    void OfferPortsOrShow(const std::exception_ptr& error);

    TApplication& application_;
};

}  // namespace tavrel
