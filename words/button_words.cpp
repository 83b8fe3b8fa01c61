/*
 * Builds the labels by translating the English text at each call and filling names in afterwards,
 * so a translation can place them where it needs.
 */
#include "words/button_words.h"

#include "language/translate.h"
#include "words/shown_name.h"

namespace tavrel {

std::string YesButton() { return Translate("Yes"); }

std::string NoButton() { return Translate("No"); }

std::string OkButton() { return Translate("OK"); }

std::string CancelButton() { return Translate("Cancel"); }

std::string PortButtonCaption(const std::string& port) {
    return FillIn(Translate("Erase Port 0 of HP49 on %s"), {port});
}

std::string PortButtonTooltip(const std::string& described) {
    return described + "\n" + Translate("Right-click for other ports");
}

// The device goes through ShownName first, unlike the port in PortButtonCaption.
std::string EraseOnButton(const std::string& device) { return FillIn(Translate("Erase on %s"), {ShownName(device)}); }

}  // namespace tavrel
