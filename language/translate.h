#pragma once
// The one lookup every text the owner reads goes through. The English text
// is the key: where no catalogue answers (an English or C locale, a text not
// yet translated) it comes back unchanged, byte for byte.
//
// Only texts for people pass through here; the bytes for the calculator
// never do.

#include <string>

#include "language/marked_text.h"

namespace tavrel {

// Picks the owner's language once, at start-up, before any text is looked up.
void ChooseLanguage();

std::string Translate(const char* english);

// Whether the owner's language has its own words for the text: false where
// Translate gives the English back (English, the C locale, a language with
// no catalogue, a text its catalogue lacks).
bool HasTranslation(const char* english);

// For a sentence whose words change with a number: "%s second left" /
// "%s seconds left"; the language decides which form fits n.
std::string TranslatePlural(const char* singular, const char* plural, unsigned long n);

}  // namespace tavrel
