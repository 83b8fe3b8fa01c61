#include "window/main_form.h"
#include "window/box_layout.h"

#include "erase_link/port_failure.h"
#include "language/translate.h"
#include "window/application.h"
#include "window/run_beside_window.h"
#include "words/button_words.h"
#include "words/error_text.h"
#include "words/port_words.h"

namespace tavrel {

// Each line as the owner reads it, trailing blanks included.
static const char* const kInstructions = ForTranslation(
    // TRANSLATORS: keep the seven lines, each about as long as the English
    // one: the window shows them as they are, one under the other.
    "This program will erase the User Bank 0 of \n"
    "your HP49. Use only if you downloaded a new \n"
    "ROM and that you can not have access to \n"
    "your calculator anymore.\n"
    "Please set your calculator in Terminal mode \n"
    "(option 4 in the no system screen).\n"
    "Then, click on one of the 3 buttons below.");

namespace {

std::string ButtonCaption(const std::string& port) { return PortButtonCaption(port); }

// Where the port goes right now, and under it that the menu reaches others.
std::string TooltipFor(const std::string& port) { return PortButtonTooltip(DescribePortNow(port)); }

}  // namespace

TForm1::TForm1(TApplication& application) : application_(application) {
    Controls = {
        {"Button1", ControlKind::Button, 8, 112, 225, 25, ButtonCaption("com1"), [this] { Button1Click(); },
         [] { return TooltipFor("com1"); }, [] { return PortMenuFor("com1"); },
         [this](const std::string& device) { PortChosen(device); }},
        {"Button2", ControlKind::Button, 8, 144, 225, 25, ButtonCaption("com2"), [this] { Button2Click(); },
         [] { return TooltipFor("com2"); }, [] { return PortMenuFor("com2"); },
         [this](const std::string& device) { PortChosen(device); }},
        {"Button3", ControlKind::Button, 8, 176, 225, 25, ButtonCaption("com3"), [this] { Button3Click(); },
         [] { return TooltipFor("com3"); }, [] { return PortMenuFor("com3"); },
         [this](const std::string& device) { PortChosen(device); }},
        {"Memo1", ControlKind::Memo, 8, 8, 225, 97, Translate(kInstructions), nullptr, nullptr, nullptr, nullptr},
    };
}

void TForm1::Button1Click() { StartRunOn("com1"); }
void TForm1::Button2Click() { StartRunOn("com2"); }
void TForm1::Button3Click() { StartRunOn("com3"); }

void TForm1::PortChosen(const std::string& device) { StartRunOn(device); }

// The click returns as the run starts; a failure comes back once it has
// ended, or at once when the port cannot even be looked up.
void TForm1::StartRunOn(const std::string& port) {
    try {
        StartRunBesideWindow(application_, port,
                             [this](const std::exception_ptr& error) { OfferPortsOrShow(error); });
    } catch (const PortFailure&) {
        OfferPortsOrShow(std::current_exception());
    }
}

// When nothing is behind the port, the error box offers the ports the
// failure found present, so that one more click erases on a port that
// exists; every other error is shown as it stands.
void TForm1::OfferPortsOrShow(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const PortFailure& failure) {
        if (!failure.NothingBehindPort()) throw;
        const std::vector<std::string> devices = PortsToOffer(failure.Facts().portsPresent);
        if (devices.empty()) throw;
        std::vector<std::string> labels;
        for (const std::string& device : devices) labels.push_back(EraseOnButton(device));
        const int chosen = application_.OfferPorts(ErrorText(failure, box::kLongestName), application_.Title, labels);
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < devices.size()) StartRunOn(devices[chosen]);
    }
}

}  // namespace tavrel
