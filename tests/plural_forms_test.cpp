// A catalogue's Plural-Forms, read and evaluated as gettext does: the forms
// each rule picks were worked out by hand from the rule, never by running it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "language/plural_forms.h"

namespace tavrel {
namespace {

constexpr const char* kPolish =
    "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

// What the Windows table needs: a rule read while compiling.
static_assert(PluralForms::Read("pl.po", kPolish).Form(22) == 1, "read in the compiler, Polish's 22 takes form 1");

struct Picks {
    unsigned long n;
    unsigned long form;
};

struct LanguageCase {
    const char* language;
    const char* pluralForms;
    unsigned long count;
    std::vector<Picks> picks;
};

TEST(PluralFormsTest, PicksEachLanguagesForm) {
    const LanguageCase cases[] = {
        // one: 1; few: 2-4 past the teens (22, 122), many: the rest (0, 5, 12-14, 21, 25, 112).
        {"Polish", kPolish, 3,
         {{0, 2}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {14, 2}, {21, 2}, {22, 1}, {25, 2}, {112, 2}, {122, 1}}},
        // English has no catalogue: this is gettext's own rule where none is given.
        {"English", "nplurals=2; plural=(n != 1);", 2, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        // What po/fr.po, po/de.po and po/es.po say, as msginit wrote it.
        {"French", "nplurals=2; plural=(n > 1);", 2, {{0, 0}, {1, 0}, {2, 1}, {21, 1}}},
        {"German", "nplurals=2; plural=(n != 1);", 2, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {"Spanish", "nplurals=2; plural=(n != 1);", 2, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        // No brackets, spaces and tabs anywhere, no ';' at the end.
        {"bare French", "nplurals= 2 ; plural=\tn >1", 2, {{0, 0}, {1, 0}, {2, 1}}},
        // One form for every number.
        {"Japanese", "nplurals=1; plural=0;", 1, {{0, 0}, {1, 0}, {2, 0}, {1000000, 0}}},
    };
    for (const LanguageCase& c : cases) {
        const PluralForms forms = PluralForms::Read(c.language, c.pluralForms);
        EXPECT_EQ(forms.Count(), c.count) << c.language;
        for (const Picks& p : c.picks) EXPECT_EQ(forms.Form(p.n), p.form) << c.language << ", n = " << p.n;
    }
}

// Each rule is one a wrong precedence, grouping or evaluation would answer
// differently, as noted beside it.
TEST(PluralFormsTest, FollowsCsPrecedenceGroupingAndEvaluation) {
    const struct {
        const char* rule;
        unsigned long n;
        unsigned long form;
    } cases[] = {
        {"12 - 2 - 1 == 9", 0, 1},         // 12 - (2 - 1) is 11
        {"12 / 3 / 2 == 2", 0, 1},         // 12 / (3 / 2) is 12
        {"2 + 3 * 4 == 14", 0, 1},         // (2 + 3) * 4 is 20
        {"7 - 5 % 3 == 5", 0, 1},          // (7 - 5) % 3 is 2
        {"2 == 2 < 3", 0, 0},              // (2 == 2) < 3 is 1
        {"!0 * 0", 0, 0},                  // !(0 * 0) is 1
        {"!!n", 7, 1},                     // !n twice
        {"1 || 0 && 0", 0, 1},             // (1 || 0) && 0 is 0
        {"1 ? 0 : 1 ? 1 : 1", 0, 0},       // (1 ? 0 : 1) ? 1 : 1 is 1
        {"n == 0 || n == 5 ? 1 : 0", 5, 1},  // the condition is the whole ||
        {"n ? n == 1 ? 0 : 1 : 1", 1, 0},  // a choice inside a choice's first branch
        {"(n + 1) * 2 == 8", 3, 1},        // n + 1 * 2 is 5
        {"n == 0 || 10 / n > 2", 0, 1},    // || stops before dividing by zero
        {"n != 0 && 10 % n", 0, 0},        // && too
        {"n - 1 > 5", 0, 1},               // unsigned, as gettext: 0 - 1 is the largest number
        {"n >= 10 && n <= 20", 15, 1},
        {"n >= 10 && n <= 20", 21, 0},
        {"n<2", 1, 1},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("nplurals=2; plural=") + c.rule + ";";
        EXPECT_EQ(PluralForms::Read("test.po", text).Form(c.n), c.form) << c.rule << ", n = " << c.n;
    }
}

// gettext's grammar and no more, and a rule that fits the number of forms:
// each is refused with the catalogue's name and what is wrong.
TEST(PluralFormsTest, RefusesWhatGettextWouldNotTake) {
    const struct {
        const char* pluralForms;
        const char* why;
    } cases[] = {
        {"", "there is no nplurals="},
        {"plural=(n != 1);", "there is no nplurals="},
        {"nplurals=; plural=(n != 1);", "nplurals= must be followed by a number"},
        {"nplurals=0; plural=0;", "nplurals must be at least 1"},
        {"nplurals=2;", "there is no plural="},
        {"nplurals=2; plural=;", "n, a number, '!' or '(' must stand here"},
        {"nplurals=2; plural=n ==;", "n, a number, '!' or '(' must stand here"},
        {"nplurals=2; plural=(n != 1;", "a ')' is missing"},
        {"nplurals=2; plural=n != 1);", "the rule ends before this"},
        {"nplurals=2; plural=n = 1;", "the rule ends before this"},
        {"nplurals=2; plural=n & 1;", "the rule ends before this"},
        {"nplurals=2; plural=n | 1;", "the rule ends before this"},
        {"nplurals=2; plural=n n;", "the rule ends before this"},
        {"nplurals=2; plural=-n;", "n, a number, '!' or '(' must stand here"},  // no unary minus in gettext
        {"nplurals=2; plural=x != 1;", "n, a number, '!' or '(' must stand here"},
        {"nplurals=2; plural=N != 1;", "n, a number, '!' or '(' must stand here"},
        {"nplurals=2; plural=!= 1;", "n, a number, '!' or '(' must stand here"},
        {"nplurals=3; plural=n == 1 ? 0 1;", "a ':' must follow the '?' part"},
        {"nplurals=3; plural=n == 1 ? 0 : ;", "n, a number, '!' or '(' must stand here"},
        {"nplurals=2; plural=99999999999999999999999;", "a number too large"},
        {"nplurals=2; plural=n % 10;", "the rule picks a form past nplurals for an n up to 1000"},
        {"nplurals=2; plural=2;", "the rule picks a form past nplurals for an n up to 1000"},
        {"nplurals=2; plural=1 / (n - 1);", "the rule divides by zero for an n up to 1000"},
        {"nplurals=2; plural=n % 0;", "the rule divides by zero for an n up to 1000"},
        {"nplurals=2; plural=((((((((((((((((((((((((((((((((((n))))))))))))))))))))))))))))))))));",
         "the rule is nested too deeply"},
    };
    for (const auto& c : cases) {
        try {
            PluralForms::Read("po/xx.po", c.pluralForms);
            ADD_FAILURE() << "taken: " << c.pluralForms;
        } catch (const std::invalid_argument& refused) {
            const std::string message = refused.what();
            EXPECT_EQ(message.rfind(std::string("po/xx.po: Plural-Forms \"") + c.pluralForms + "\": ", 0), 0u)
                << message;
            EXPECT_NE(message.find(c.why), std::string::npos) << c.pluralForms << "\n  refused as: " << message;
        }
    }
}

TEST(PluralFormsTest, ShowsWhereTheRuleGoesWrong) {
    try {
        PluralForms::Read("po/pl.po",
                          "nplurals=3; plural=n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20 1 : 2;");
        ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& refused) {
        EXPECT_STREQ(refused.what(),
                     "po/pl.po: Plural-Forms \"nplurals=3; plural=n==1 ? 0 : n%10>=2 && n%10<=4 && "
                     "(n%100<10 || n%100>=20 1 : 2;\": a ')' is missing at \"1 : 2;\"");
    }
}

// Arabic's six forms, the longest rule gettext's documentation gives, fit.
TEST(PluralFormsTest, TakesTheLongestRuleGettextLists) {
    const PluralForms arabic = PluralForms::Read(
        "ar.po",
        "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;");
    const Picks picks[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}};
    for (const Picks& p : picks) EXPECT_EQ(arabic.Form(p.n), p.form) << "n = " << p.n;
    std::string longer = "nplurals=2; plural=n";
    for (int i = 0; i < PluralForms::kMostParts; ++i) longer += " + 0";
    EXPECT_THROW(PluralForms::Read("long.po", longer + " > 1;"), std::invalid_argument);
}

}  // namespace
}  // namespace tavrel
