// The lookup: English comes back byte for byte where no catalogue answers,
// values go into their places, and on Linux a chosen language reads the
// build's catalogues while numbers keep their decimal point.

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "erase_link/hex_pairs.h"
#include "language/translate.h"
#include "erase_link/port_failure.h"
#include "words/error_text.h"
#include "words/port_failure_text.h"
#include "words/run_progress.h"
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
    EXPECT_EQ(NoticeCaption(), "Finish");
    EXPECT_EQ(NoticeText(), "By now, your HP49 should have beeped and rebooted.");
}

#ifdef TAVREL_BUILD_LOCALEDIR
// Each case runs in a process of its own (CTest), so choosing a language here
// leaves the other cases in English.
TEST(TranslateTest, ReadsTheChosenLanguageAndLeavesNumbersAlone) {
    testing::ChooseBuiltLanguage(TAVREL_BUILD_LOCALEDIR, "de_DE.UTF-8");
    EXPECT_EQ(Translate("Cancel"), "Abbrechen");
    EXPECT_EQ(NoticeCaption(), "Fertig");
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

// Our own reasons, the holder's process and the system's label are our
// sentences too: none stays English in a translated run. (The system's own
// words are given here in English, so they are not looked for.)
TEST(TranslateTest, OurReasonsAndLabelsUnderAnErrorAreAllTranslated) {
    struct Failure {
        PortStep step;
        PortTrouble trouble;
        PortCause cause;
    };
    const Failure failures[] = {
        {PortStep::Open, PortTrouble::InUse, PortCause::OpenInAnotherProgram},
        {PortStep::Open, PortTrouble::InUse, PortCause::MarkedForAnotherProgram},
        {PortStep::Open, PortTrouble::NotASerialPort, PortCause::PseudoTerminalMultiplexer},
        {PortStep::Write, PortTrouble::Refused, PortCause::LineStalled},
    };
    const char* const english[] = {"another program", "marked for", "stopped taking data", "multiplexer", "(process "};
    const struct {
        const char* locale;
        const char* systemLine;  // the last line, up to the code
        const char* holder;      // who holds the port
        const char* noWords;     // the system's line with a code and no words
    } languages[] = {
        {"fr_FR.UTF-8", "(Syst\u00e8me\u00a0: ", "minicom (processus 4242)", "(Syst\u00e8me\u00a0: erreur 1167.)"},
        {"de_DE.UTF-8", "(System: ", "minicom (Prozess 4242)", "(System: Fehler 1167.)"},
        {"es_ES.UTF-8", "(Sistema: ", "minicom (proceso 4242)", "(Sistema: error 1167.)"},
    };
    for (const auto& l : languages) {
        testing::ChooseBuiltLanguage(TAVREL_BUILD_LOCALEDIR, l.locale);
        for (const Failure& f : failures) {
            PortFacts facts;
            facts.port = "com1";
            facts.device = "/dev/ttyUSB0";
            facts.cause = f.cause;
            facts.reason = {16, "Device or resource busy", "Device or resource busy"};
            facts.holder = PortHolder{"minicom", 4242};
            const std::string text = ErrorText(PortFailure(f.step, f.trouble, facts));
            for (const char* words : english) {
                EXPECT_EQ(text.find(words), std::string::npos) << l.locale << ": \"" << words << "\" in:\n" << text;
            }
            EXPECT_EQ(text.substr(text.rfind('\n') + 1, std::string(l.systemLine).size()), l.systemLine) << text;
            if (f.trouble == PortTrouble::InUse) {
                EXPECT_NE(text.find(l.holder), std::string::npos) << text;
            }
        }
        EXPECT_EQ(SystemLine({1167, "", ""}), l.noWords);
    }
    testing::ChooseEnglishAgain();
    EXPECT_EQ(SystemLine({1167, "", ""}), "(System: error 1167.)");
}

// An error whose message is another text the catalogue translates ("Cancel"
// is "Annuler" in French): a text built from the message would show it.
template <class Error>
class WithAnotherMessage : public Error {
public:
    using Error::Error;
    const char* what() const noexcept override { return "Cancel"; }
};

// The text of a port's failure at `step` on `port`.
std::string PortText(PortStep step, PortTrouble trouble, const std::string& port) {
    PortFacts facts;
    facts.port = port;
    facts.device = "/dev/ttyUSB0";
    return ErrorText(WithAnotherMessage<PortFailure>(step, trouble, facts));
}

// Each error of ours reads in the owner's language, worded from its facts
// whatever its message says; an error that is not ours, or has nothing but
// its message, is shown as it came, untranslated, with its full stop.
TEST(ErrorTextTest, EachErrorOfOursIsWordedFromItsFactsNeverFromItsMessage) {
    testing::ChooseBuiltLanguage(TAVREL_BUILD_LOCALEDIR, "fr_FR.UTF-8");
    const std::string preparation = ErrorText(WithAnotherMessage<RunPreparationFailure>(EMFILE));
    const struct {
        const char* error;
        std::string text;
        const char* firstLine;
    } cases[] = {
        {"port, open", PortText(PortStep::Open, PortTrouble::InUse, "com1"),
         "Erreur\u00a0: impossible d'ouvrir com1."},
        {"port, configure", PortText(PortStep::Configure, PortTrouble::Refused, "com2"),
         "Erreur\u00a0: impossible de configurer com2."},
        {"port, write", PortText(PortStep::Write, PortTrouble::Refused, "/dev/ttyUSB0"),
         "Erreur\u00a0: impossible d'\u00e9crire sur /dev/ttyUSB0."},
        {"run preparation", preparation,
         "Erreur\u00a0: impossible de pr\u00e9parer l'effacement."},
        {"hex digit, a character", ErrorText(WithAnotherMessage<NotAHexDigit>('G', 1)),
         "Erreur\u00a0: \u00ab\u00a0G\u00a0\u00bb \u00e0 la position 1 n'est pas un chiffre hexad\u00e9cimal."},
        {"hex digit, a byte", ErrorText(WithAnotherMessage<NotAHexDigit>(0xC3, 12)),
         "Erreur\u00a0: l'octet 0xC3 \u00e0 la position 12 n'est pas un chiffre hexad\u00e9cimal."},
        {"not ours", ErrorText(std::runtime_error("Cancel")), "Cancel."},
        {"ours, with no facts", ErrorText(Exception("Cancel")), "Cancel."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text.substr(0, c.text.find('\n')), c.firstLine) << c.error;
    // Under a run that could not be prepared, the system's line with its code.
    const std::string systemLine = "(Syst\u00e8me\u00a0: ", code = "erreur 24.)";
    EXPECT_EQ(preparation.substr(preparation.find("\n\n") + 2, systemLine.size()), systemLine) << preparation;
    EXPECT_EQ(preparation.substr(preparation.size() - code.size()), code) << preparation;
    testing::ChooseEnglishAgain();
}
#endif

}  // namespace
}  // namespace tavrel
