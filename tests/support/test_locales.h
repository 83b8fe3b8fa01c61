#pragma once
// Languages chosen as an owner chooses them: through a real locale of that
// language. Since glibc 2.37 (Debian 13) C.UTF-8 is the C locale, where
// gettext ignores LANGUAGE, so a test that chose French with C.UTF-8 plus
// LANGUAGE would read English there and pass on Debian 12 alone. The build
// makes the locales the tests use into a folder of its own
// (tests/support/make-locales.sh), which LOCPATH points at: nothing of the
// machine's is needed.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrel::testing {

// The folder the build made fr_FR.UTF-8, de_DE.UTF-8 and es_ES.UTF-8 in.
inline std::string TestLocales() {
#ifdef TAVREL_TEST_LOCALES
    return TAVREL_TEST_LOCALES;
#else
    throw std::logic_error("this test program was built without the tests' locales (TAVREL_TEST_LOCALES)");
#endif
}

// An owner's environment in LOCALE (fr_FR.UTF-8) alone, added to
// `environment`: LANG names it, nothing overrides it, and no LANGUAGE
// inherited from the shell that runs the tests changes the language.
inline std::map<std::string, std::string> InLocale(const std::string& locale,
                                                   std::map<std::string, std::string> environment = {}) {
    const std::filesystem::path folder = TestLocales();
    if (!std::filesystem::is_directory(folder / locale)) {
        throw std::logic_error("no locale " + locale + " in " + folder.string() +
                               " (built by the test_locales target, tests/support/make-locales.sh)");
    }
    environment.insert({{"LOCPATH", folder.string()},
                        {"LANG", locale},
                        {"LC_ALL", ""},
                        {"LC_MESSAGES", ""},
                        {"LC_CTYPE", ""},
                        {"LANGUAGE", ""}});
    return environment;
}

// The locale whose messages a program started with `environment`
// (NAME=VALUE entries) gets, as the C library picks it.
inline std::string MessagesLocale(const std::vector<std::string>& environment) {
    std::map<std::string, std::string> values;
    for (const std::string& entry : environment) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos) values[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!values[name].empty()) return values[name];
    }
    return "C";
}

// A test that picks its language through LANGUAGE under the C locale
// (C, POSIX, C.UTF-8) stops at once: it would read English on Debian 13.
inline void RefuseALanguageTheLocaleIgnores(const std::map<std::string, std::string>& extra,
                                            const std::vector<std::string>& environment) {
    const auto language = extra.find("LANGUAGE");
    if (language == extra.end() || language->second.empty()) return;
    const std::string locale = MessagesLocale(environment);
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        throw std::logic_error("LANGUAGE=" + language->second + " under the locale " + locale +
                               ", which glibc 2.37 and later ignore there: choose the language through a real "
                               "locale (testing::InLocale)");
    }
}

}  // namespace tavrel::testing
