#pragma once
// The languages beside English, as both builds' end-to-end tests choose them,
// with what each catalogue calls the boxes: written here from the
// translations, not read from the program. French keeps a non-breaking space
// (U+00A0) before its colons.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace tavrel::testing {

struct LanguageCase {
    const char* language;  // its code, which names the cases
    const char* locale;    // a real locale of the language, which both builds take it from
    const char* ocrLanguage;  // as tesseract names it
    const char* progressTitle;
    const char* noticeTitle;
    const char* com3Caption;
    const char* com3MissingFirstLine;  // of the error box, when com3 names no device
    const char* com1Listed;            // COM1 in a port list, when the system says nothing more of it
};

inline constexpr LanguageCase kLanguages[] = {
    {"fr", "fr_FR.UTF-8", "fra", "Effacement du Port 0", "Terminé", "Effacer le Port 0 de la HP49 sur com3",
     "Erreur\u00a0: impossible d'ouvrir com3.", "COM1\u00a0: port série"},
    {"de", "de_DE.UTF-8", "deu", "Port 0 wird gelöscht", "Fertig", "Port 0 des HP49 an com3 löschen",
     "Fehler: com3 kann nicht geöffnet werden.", "COM1: serielle Schnittstelle"},
    {"es", "es_ES.UTF-8", "spa", "Borrando el Port 0", "Fin", "Borrar el Port 0 de la HP49 en com3",
     "Error: No se puede abrir com3.", "COM1: puerto serie"},
};

// gtest names the case by its language rather than its bytes.
inline void PrintTo(const LanguageCase& language, std::ostream* out) { *out << language.language; }

// Each language at each scale, as "fr_x2".
using LanguageAtScale = std::tuple<LanguageCase, int>;
inline std::string LanguageAtScaleName(const ::testing::TestParamInfo<LanguageAtScale>& info) {
    return std::string(std::get<0>(info.param).language) + "_x" + std::to_string(std::get<1>(info.param));
}

}  // namespace tavrel::testing
