/*
 * Words the box buttons by asking Translate anew on each call.
 */
#include "words/button_words.h"

#include "language/translate.h"
#include "words/shown_name.h"

namespace tavrel {

std::string YesButton() { return Translate("Yes"); }

std::string NoButton() { return Translate("No"); }

std::string OkButton() { return Translate("OK"); }

std::string CancelButton() { return Translate("Cancel"); }

// Translated before the name goes in, so one key serves every device.
std::string EraseOnButton(const std::string& device) { return FillIn(Translate("Erase on %s"), {ShownName(device)}); }

}  // namespace tavrel
