#pragma once
// Chooses a language from the build's own catalogues, as an owner's
// environment would, before anything is installed: through a real locale of
// that language (see test_locales.h), never C.UTF-8 plus LANGUAGE.

#include <stdlib.h>

#include <clocale>
#include <stdexcept>
#include <string>

#include "language/translate.h"
#include "support/test_locales.h"

namespace tavrel::testing {

// LOCALE as fr_FR.UTF-8. A locale the C library cannot load would leave the
// texts in English and the test reading them wrong for a reason it does not
// name: it stops here instead.
inline void ChooseBuiltLanguage(const char* localeDir, const std::string& locale) {
    setenv("TAVREL_LOCALEDIR", localeDir, 1);
    setenv("LOCPATH", InLocale(locale).at("LOCPATH").c_str(), 1);
    setenv("LC_ALL", locale.c_str(), 1);
    unsetenv("LANGUAGE");
    ChooseLanguage();
    const char* chosen = std::setlocale(LC_MESSAGES, nullptr);
    if (chosen == nullptr || locale != chosen) {
        throw std::runtime_error("the C library did not take the locale " + locale + " from " + TestLocales());
    }
}

// Back to the texts as written.
inline void ChooseEnglishAgain() {
    setenv("LC_ALL", "C", 1);
    ChooseLanguage();
}

}  // namespace tavrel::testing
