#pragma once
// The languages beside English, as both builds' end-to-end tests choose them,
// with what each catalogue calls the boxes: written here from the
// translations, not read from the program.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace tavrel::testing {

struct LanguageCase {
    const char* language;  // as LANGUAGE names it on Linux
    const char* locale;    // as Wine takes the user's display language from LANG
    const char* progressTitle;
    const char* noticeTitle;
};

inline constexpr LanguageCase kLanguages[] = {
    {"fr", "fr_FR.UTF-8", "Effacement du Port 0", "Terminé"},
    {"de", "de_DE.UTF-8", "Port 0 wird gelöscht", "Fertig"},
    {"es", "es_ES.UTF-8", "Borrando el Port 0", "Fin"},
};

// Each language at each scale, as "fr_x2".
using LanguageAtScale = std::tuple<LanguageCase, int>;
inline std::string LanguageAtScaleName(const ::testing::TestParamInfo<LanguageAtScale>& info) {
    return std::string(std::get<0>(info.param).language) + "_x" + std::to_string(std::get<1>(info.param));
}

}  // namespace tavrel::testing
