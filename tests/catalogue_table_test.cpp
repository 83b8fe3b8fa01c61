// The table the Windows program carries: each catalogue with its own plural
// rule, as its .po file's header gives it, and its plural texts' forms in
// the order of msgstr[0], msgstr[1].

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "tavrel/catalogues.h"

namespace tavrel {
namespace {

TEST(CatalogueTableTest, EachCatalogueHasItsOwnPluralRule) {
    // French counts 0 as one; German and Spanish do not.
    const struct {
        unsigned short language;
        unsigned long count;
        unsigned long formOf0, formOf1, formOf2;
    } expected[] = {{0x0c, 2, 0, 0, 1}, {0x07, 2, 1, 0, 1}, {0x0a, 2, 1, 0, 1}};
    ASSERT_EQ(std::size(kCatalogues), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Catalogue& c = kCatalogues[i];
        EXPECT_EQ(c.language, expected[i].language);
        EXPECT_EQ(c.plural.Count(), expected[i].count) << c.language;
        EXPECT_EQ(c.plural.Form(0), expected[i].formOf0) << c.language;
        EXPECT_EQ(c.plural.Form(1), expected[i].formOf1) << c.language;
        EXPECT_EQ(c.plural.Form(2), expected[i].formOf2) << c.language;
    }
}

TEST(CatalogueTableTest, APluralTextKeepsItsFormsInOrder) {
    const char* english = "Sending the erase sequence... %s second left";
    const struct {
        unsigned short language;
        const char* one;
        const char* more;
    } expected[] = {
        {0x0c, "Envoi de la séquence d'effacement... %s seconde restante",
         "Envoi de la séquence d'effacement... %s secondes restantes"},
        {0x07, "Löschsequenz wird gesendet... noch %s Sekunde", "Löschsequenz wird gesendet... noch %s Sekunden"},
    };
    for (const auto& e : expected) {
        const Catalogue* catalogue = nullptr;
        for (const Catalogue& c : kCatalogues) {
            if (c.language == e.language) catalogue = &c;
        }
        ASSERT_NE(catalogue, nullptr) << e.language;
        const CatalogueMessage* found = nullptr;
        for (std::size_t i = 0; i < catalogue->count; ++i) {
            if (std::strcmp(catalogue->messages[i].english, english) == 0) found = &catalogue->messages[i];
        }
        ASSERT_NE(found, nullptr) << e.language;
        EXPECT_STREQ(found->forms[0], e.one);
        EXPECT_STREQ(found->forms[1], e.more);
    }
}

}  // namespace
}  // namespace tavrel
