// The catalogues against the template made from the sources: every text has
// a translation in each language, and each translation takes the values its
// English text takes and keeps the lines the window lays out one by one.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "language/plural_forms.h"
#include "support/po_file.h"

namespace tavrel {
namespace {

using test::PoEntry;
using test::ReadPoFile;

const std::string kPoFolder = TAVREL_PO_DIR;

std::vector<std::string> Languages() {
    std::vector<std::string> languages;
    std::ifstream linguas(kPoFolder + "/LINGUAS");
    for (std::string line; std::getline(linguas, line);) {
        if (!line.empty() && line[0] != '#') languages.push_back(line);
    }
    return languages;
}

// The values a text takes, by their place among the values: "%s ... %s" is
// {1, 2}, "%2$s ... %1$s" is {1, 2} too; the kind of each conversion kept.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    std::set<std::string> seen;
    int next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::string place;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) place += text[j++];
        if (!place.empty() && j < text.size() && text[j] == '$') {
            ++j;
        } else {
            j = i + 1;
            place = std::to_string(++next);
        }
        const std::string conversion = place + (j < text.size() ? std::string(1, text[j]) : "?");
        if (seen.insert(conversion).second) found.insert(conversion);
        i = j;
    }
    return found;
}

// A final line feed ends the last line; it does not start another.
std::size_t Lines(const std::string& text) {
    const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return !text.empty() && text.back() == '\n' ? feeds : feeds + 1;
}

// The texts shown line by line as written, with how many lines they have.
struct LaidOutText {
    const char* startsWith;
    std::size_t lines;
};
constexpr LaidOutText kLaidOut[] = {
    {"This program will erase the User Bank 0 of \n", 7},
    {"The window needs an X display;", 2},
};

TEST(PlaceholdersTest, ReadsPlainAndNumberedConversions) {
    EXPECT_EQ(Placeholders("Error: Can not open %s"), (std::multiset<std::string>{"1s"}));
    EXPECT_EQ(Placeholders("%2$s names %1$s, %2$s"), (std::multiset<std::string>{"1s", "2s"}));
    EXPECT_EQ(Placeholders("100%% done, %s"), (std::multiset<std::string>{"1s"}));
    EXPECT_NE(Placeholders("%s and %s"), Placeholders("%1$s and %1$s"));
}

TEST(CatalogueTest, TheTemplateHasEveryLaidOutText) {
    const std::vector<PoEntry> entries = ReadPoFile(kPoFolder + "/tavrel.pot");
    for (const LaidOutText& text : kLaidOut) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const PoEntry& e) { return e.msgid.rfind(text.startsWith, 0) == 0; });
        ASSERT_NE(found, entries.end()) << text.startsWith;
        EXPECT_EQ(Lines(found->msgid), text.lines) << text.startsWith;
    }
}

class LanguageTest : public ::testing::TestWithParam<std::string> {};

// The header's Plural-Forms value, as gettext reads it: how many forms a
// plural text has in the language, and which fits a number.
PluralForms CataloguePluralForms(const std::string& language) {
    const std::string path = kPoFolder + "/" + language + ".po";
    for (const PoEntry& entry : ReadPoFile(path)) {
        if (!entry.msgid.empty() || entry.msgstr.empty()) continue;
        const std::string& header = entry.msgstr.front();
        const std::size_t start = header.find("Plural-Forms:");
        if (start == std::string::npos) break;
        return PluralForms::Read(path, header.substr(start + 13, header.find('\n', start) - start - 13));
    }
    throw std::runtime_error(path + " has no Plural-Forms in its header");
}

TEST_P(LanguageTest, TranslatesEveryTextOfTheTemplate) {
    const std::vector<PoEntry> catalogue = ReadPoFile(kPoFolder + "/" + GetParam() + ".po");
    const std::vector<PoEntry> wanted = ReadPoFile(kPoFolder + "/tavrel.pot");
    for (const PoEntry& english : wanted) {
        if (english.msgid.empty()) continue;
        const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                        [&](const PoEntry& e) { return e.msgid == english.msgid; });
        ASSERT_NE(found, catalogue.end()) << "no entry for: " << english.msgid;
        EXPECT_FALSE(found->fuzzy) << english.msgid;
        EXPECT_EQ(found->msgidPlural, english.msgidPlural) << english.msgid;
        ASSERT_EQ(found->msgstr.size(), english.msgidPlural.empty() ? 1u : CataloguePluralForms(GetParam()).Count())
            << english.msgid;
        for (const std::string& translation : found->msgstr) {
            EXPECT_FALSE(translation.empty()) << "untranslated: " << english.msgid;
            EXPECT_EQ(Placeholders(translation), Placeholders(english.msgid))
                << english.msgid << "\n  became: " << translation;
            EXPECT_EQ(translation.back() == '\n', english.msgid.back() == '\n') << english.msgid;
        }
    }
}

TEST_P(LanguageTest, KeepsTheLinesOfTheTextsLaidOutByLine) {
    const std::vector<PoEntry> catalogue = ReadPoFile(kPoFolder + "/" + GetParam() + ".po");
    for (const LaidOutText& text : kLaidOut) {
        const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                        [&](const PoEntry& e) { return e.msgid.rfind(text.startsWith, 0) == 0; });
        ASSERT_NE(found, catalogue.end()) << text.startsWith;
        ASSERT_FALSE(found->msgstr.empty());
        EXPECT_EQ(Lines(found->msgstr.front()), text.lines) << found->msgstr.front();
    }
}

// Both builds pick a plural text's form by the catalogue's own rule, so it
// must be one gettext takes (the Windows build would not compile), and, in a
// language with more than one form, tell one thing from two.
TEST_P(LanguageTest, ItsPluralRuleReadsAndTellsOneFromTwo) {
    const PluralForms forms = CataloguePluralForms(GetParam());
    if (forms.Count() > 1) {
        EXPECT_NE(forms.Form(1), forms.Form(2));
    }
}

TEST_P(LanguageTest, HeaderNamesTheLanguageAndWelcomesCorrections) {
    std::ifstream in(kPoFolder + "/" + GetParam() + ".po");
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(whole.find("Corrections are welcome"), std::string::npos);
    EXPECT_NE(whole.find("\"Language: " + GetParam() + "\\n\""), std::string::npos);
    EXPECT_NE(whole.find("charset=UTF-8"), std::string::npos);
}

// As msgmerge, poedit and the translation platforms read it: a name, then
// an address in angle brackets.
TEST_P(LanguageTest, LastTranslatorIsANameAndAnAddress) {
    std::ifstream in(kPoFolder + "/" + GetParam() + ".po");
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::regex_search(whole, std::regex(R"("Last-Translator: [^<"\\]*[^<"\\ ] <[^@<>" ]+@[^@<>" ]+>\\n")")))
        << GetParam() << ".po";
}

INSTANTIATE_TEST_SUITE_P(Catalogues, LanguageTest, ::testing::ValuesIn(Languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(CatalogueTest, LanguagesAreFrenchGermanAndSpanish) {
    EXPECT_EQ(Languages(), (std::vector<std::string>{"fr", "de", "es"}));
}

}  // namespace
}  // namespace tavrel
