// The lookup: English comes back byte for byte where no catalogue answers,
// values go into their places, and on Linux a chosen language reads the
// build's catalogues while numbers keep their decimal point.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "erase_link/wipe_user_bank.h"
#include "language/translate.h"
#include "erase_link/port_failure.h"
#include "words/error_text.h"
#ifdef TAVREL_BUILD_LOCALEDIR  // the Linux build, with catalogues of its own
#include "support/built_language.h"
#endif

namespace tavrel {
namespace {

struct FillInCase {
    const char* sentence;
    std::initializer_list<std::string> values;
    const char* filled;
};

TEST(FillInTest, PutsEachValueInItsPlace) {
    const FillInCase cases[] = {
        {"Error: Can not open %s", {"com1"}, "Error: Can not open com1"},
        {"%1$s (%2$s) is in use", {"com2", "/dev/ttyS1"}, "com2 (/dev/ttyS1) is in use"},
        {"%2$s names %1$s, then %2$s", {"a", "b"}, "b names a, then b"},
        {"%s second left", {"1"}, "1 second left"},
        {"%d%% done", {"50"}, "50% done"},
        {"no values", {}, "no values"},
    };
    for (const FillInCase& c : cases) EXPECT_EQ(FillIn(c.sentence, c.values), c.filled) << c.sentence;
}

TEST(FillInTest, RefusesASentenceThatDoesNotMatchItsValues) {
    EXPECT_THROW(FillIn("%s and %s", {"one"}), std::logic_error);
    EXPECT_THROW(FillIn("%3$s", {"one", "two"}), std::logic_error);
    EXPECT_THROW(FillIn("100%", {}), std::logic_error);
}

// No language chosen, as in the C locale: the English as written.
TEST(TranslateTest, GivesTheEnglishUnchangedWhenNoCatalogueAnswers) {
    EXPECT_EQ(Translate("Cancel"), "Cancel");
    EXPECT_EQ(TranslatePlural("%s second left", "%s seconds left", 1), "%s second left");
    EXPECT_EQ(TranslatePlural("%s second left", "%s seconds left", 0), "%s seconds left");
    EXPECT_EQ(TranslatePlural("%s second left", "%s seconds left", 2), "%s seconds left");
    EXPECT_EQ(Translate(std::string(wipe::kNoticeCaption).c_str()), "Finish");
    EXPECT_EQ(Translate(std::string(wipe::kNoticeText).c_str()), "By now, your HP49 should have beeped and rebooted.");
}

#ifdef TAVREL_BUILD_LOCALEDIR
// Each case runs in a process of its own (CTest), so choosing a language here
// leaves the other cases in English.
TEST(TranslateTest, ReadsTheChosenLanguageAndLeavesNumbersAlone) {
    testing::ChooseBuiltLanguage(TAVREL_BUILD_LOCALEDIR, "de");
    EXPECT_EQ(Translate("Cancel"), "Abbrechen");
    // The notice is looked up with the erase sequence's own English as the key.
    EXPECT_EQ(Translate(std::string(wipe::kNoticeCaption).c_str()), "Fertig");
    // A failure's message stays the system's English; the owner reads it in German.
    PortFacts facts;
    facts.port = "com3";
    facts.device = "/dev/ttyS2";
    const PortFailure failure(PortStep::Open, PortTrouble::NoDevice, facts);
    EXPECT_STREQ(failure.what(), "Error: Can not open com3");
    EXPECT_EQ(ErrorText(failure).substr(0, ErrorText(failure).find('\n')), "Fehler: com3 kann nicht geöffnet werden.");
    EXPECT_NE(ErrorText(failure).find("Hinter com3 steckt keine serielle Schnittstelle"), std::string::npos);
    EXPECT_EQ(TranslatePlural("Sending the erase sequence... %s second left",
                              "Sending the erase sequence... %s seconds left", 1),
              "Löschsequenz wird gesendet... noch %s Sekunde");
    EXPECT_EQ(TranslatePlural("Sending the erase sequence... %s second left",
                              "Sending the erase sequence... %s seconds left", 2),
              "Löschsequenz wird gesendet... noch %s Sekunden");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << "the desktop scale must keep its decimal point";
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
}
#endif

}  // namespace
}  // namespace tavrel
