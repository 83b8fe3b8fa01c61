#include "ui/translate.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

namespace tavrel {
namespace {

constexpr const char* kDomain = "tavrel";

// Where the catalogues are: the installed share/locale, or the build's own
// for the tests that run the program before it is installed.
const char* CatalogueFolder() {
    const char* fromBuild = std::getenv("TAVREL_LOCALEDIR");
    return fromBuild != nullptr && *fromBuild != '\0' ? fromBuild : TAVREL_LOCALEDIR;
}

}  // namespace

void ChooseLanguage() {
    // Messages and characters only: LC_NUMERIC stays "C", so a decimal comma
    // in the owner's locale never changes how a number (the desktop scale)
    // is read.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    bindtextdomain(kDomain, CatalogueFolder());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

std::string Translate(const char* english) { return dgettext(kDomain, english); }

std::string TranslatePlural(const char* singular, const char* plural, unsigned long n) {
    return dngettext(kDomain, singular, plural, n);
}

}  // namespace tavrel
