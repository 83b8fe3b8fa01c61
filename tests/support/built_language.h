#pragma once
// Chooses a language from the build's own catalogues, as an owner's
// environment would, before anything is installed.

#include <stdlib.h>

#include "language/translate.h"

namespace tavrel::testing {

inline void ChooseBuiltLanguage(const char* localeDir, const char* language) {
    setenv("TAVREL_LOCALEDIR", localeDir, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANGUAGE", language, 1);
    ChooseLanguage();
}

// Back to the texts as written: the C locale ignores LANGUAGE.
inline void ChooseEnglishAgain() {
    setenv("LC_ALL", "C", 1);
    ChooseLanguage();
}

}  // namespace tavrel::testing
