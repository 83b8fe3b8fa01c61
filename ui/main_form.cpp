#include "ui/main_form.h"

#include "erase_link/serial_ports.h"
#include "ui/application.h"
#include "ui/translate.h"
#include "ui/wipe_run.h"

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

std::string ButtonCaption(const std::string& port) { return FillIn(Translate("Erase Port 0 of HP49 on %s"), {port}); }

}  // namespace

TForm1::TForm1(TApplication& application) : application_(application) {
    Controls = {
        {"Button1", ControlKind::Button, 8, 112, 225, 25, ButtonCaption("com1"), [this] { Button1Click(); },
         [] { return DescribePort("com1"); }},
        {"Button2", ControlKind::Button, 8, 144, 225, 25, ButtonCaption("com2"), [this] { Button2Click(); },
         [] { return DescribePort("com2"); }},
        {"Button3", ControlKind::Button, 8, 176, 225, 25, ButtonCaption("com3"), [this] { Button3Click(); },
         [] { return DescribePort("com3"); }},
        {"Memo1", ControlKind::Memo, 8, 8, 225, 97, Translate(kInstructions), nullptr, nullptr},
    };
}

void TForm1::Button1Click() { WipeUserBankOn("com1"); }
void TForm1::Button2Click() { WipeUserBankOn("com2"); }
void TForm1::Button3Click() { WipeUserBankOn("com3"); }

void TForm1::WipeUserBankOn(const std::string& port) { WipeUserBankBesideWindow(application_, port); }

}  // namespace tavrel
