#include "language/translate.h"

#include <windows.h>

#include <cstring>
#include <iterator>

#include "tavrel/catalogues.h"

namespace tavrel {
namespace {

const Catalogue* chosen = nullptr;

const CatalogueMessage* Find(const char* english) {
    if (chosen == nullptr) return nullptr;
    for (std::size_t i = 0; i < chosen->count; ++i) {
        if (std::strcmp(chosen->messages[i].english, english) == 0) return &chosen->messages[i];
    }
    return nullptr;
}

}  // namespace

// The windows, boxes and tooltips are drawn with the ANSI calls, which read
// UTF-8 only where the manifest's activeCodePage made it the process code
// page (Windows 10 1903 and later). Where it did not, the accented letters
// would come out garbled, so the owner gets the English texts instead.
// A console is written in wide characters (app/win32/console.cpp), whatever
// its code page.
void ChooseLanguage() {
    if (GetACP() != CP_UTF8) return;
    const LANGID language = PRIMARYLANGID(GetUserDefaultUILanguage());
    for (const Catalogue& catalogue : kCatalogues) {
        if (catalogue.language == language) chosen = &catalogue;
    }
}

std::string Translate(const char* english) {
    const CatalogueMessage* found = Find(english);
    return found != nullptr && found->forms[0][0] != '\0' ? found->forms[0] : english;
}

bool HasTranslation(const char* english) {
    const CatalogueMessage* found = Find(english);
    return found != nullptr && found->forms[0][0] != '\0';
}

// The form the catalogue's own Plural-Forms picks for n, as gettext picks it
// on Linux; with none to pick, English's two.
std::string TranslatePlural(const char* singular, const char* plural, unsigned long n) {
    const CatalogueMessage* found = Find(singular);
    const unsigned long form = found != nullptr ? chosen->plural.Form(n) : 0;
    if (found == nullptr || form >= std::size(found->forms) || found->forms[form] == nullptr ||
        found->forms[form][0] == '\0') {
        return n == 1 ? singular : plural;
    }
    return found->forms[form];
}

}  // namespace tavrel
