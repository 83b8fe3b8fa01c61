#include "language/translate.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tavrel {
namespace {

constexpr const char* kDomain = "tavrel";

// Where the catalogues are: TAVREL_LOCALEDIR when it is set; else the locale
// folder beside the program, where the build puts them (build/linux/tavrel
// and build/linux/locale), so a program run where it was built speaks the
// owner's language with nothing set; else share/locale beside the program's
// bin, wherever the package put it (/usr or /usr/local).
std::string CatalogueFolder() {
    const char* given = std::getenv("TAVREL_LOCALEDIR");
    if (given != nullptr && *given != '\0') return given;
    std::error_code unknown;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (unknown) return "/usr/" TAVREL_LOCALEDIR;
    const std::filesystem::path besideProgram = program.parent_path() / "locale";
    if (std::filesystem::is_directory(besideProgram, unknown)) return besideProgram.string();
    return (program.parent_path().parent_path() / TAVREL_LOCALEDIR).string();
}

}  // namespace

void ChooseLanguage() {
    // Messages and characters only: LC_NUMERIC stays "C", so a decimal comma
    // in the owner's locale never changes how a number (the desktop scale)
    // is read.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    bindtextdomain(kDomain, CatalogueFolder().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

std::string Translate(const char* english) { return dgettext(kDomain, english); }

// gettext answers a text it has no translation for with that very text.
bool HasTranslation(const char* english) { return dgettext(kDomain, english) != english; }

std::string TranslatePlural(const char* singular, const char* plural, unsigned long n) {
    return dngettext(kDomain, singular, plural, n);
}

}  // namespace tavrel
