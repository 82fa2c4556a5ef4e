/*
 * Checks the locale helpers: comparing strings at three collation strengths for a language code,
 * mapping language codes to ICU locale names, and reading the message languages from LC_ALL,
 * LC_MESSAGES, LANG and LANGUAGE.
 */
#include "ZelLocale.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(Locale, LooseIgnoresCaseAndAccentsExactDoesNot) {
    using S = TZelCollationStrength;
    EXPECT_EQ(ZelCompareLocale(0x10, u"Città", u"citta", S::Loose), 0);
    EXPECT_NE(ZelCompareLocale(0x10, u"Città", u"citta", S::Exact), 0);
    // Secondary ignores case but not accents: "Città" equals "città", while "città" and "citta"
    // differ.
    EXPECT_EQ(ZelCompareLocale(0x10, u"Città", u"città", S::Secondary), 0);
    EXPECT_NE(ZelCompareLocale(0x10, u"città", u"citta", S::Secondary), 0);
    // The result is exactly -1, 0 or 1 in these cases, not just a value with the right sign.
    EXPECT_EQ(ZelCompareLocale(0x09, u"apple", u"banana", S::Loose), -1);
    EXPECT_EQ(ZelCompareLocale(0x09, u"banana", u"apple", S::Exact), 1);
    // Alphabetical, not by code: "é" sorts with "e", before "f".
    EXPECT_EQ(ZelCompareLocale(0x10, u"\u00E9", u"f", S::Exact), -1);
}

TEST(Locale, LanguagesMapToIcuLocales) {
    EXPECT_EQ(ZelIcuLocaleOfLanguage(0x10), "it");
    // A code with a nonzero high byte, 0x0410, gives the same locale as 0x10.
    EXPECT_EQ(ZelIcuLocaleOfLanguage(0x0410), "it");
    EXPECT_EQ(ZelIcuLocaleOfLanguage(0x09), "en");
    EXPECT_EQ(ZelIcuLocaleOfLanguage(ZelLangSystemDefault), "");
}

TEST(Locale, TheSystemsMessageLanguagesComeFromTheEnvironment) {
    TLocaleEnvironment environment;
    struct TCase {
        const char *All, *Messages, *Lang, *Language;
        std::vector<uint16_t> Expected;
    };
    // When LANGUAGE is read, its entries come first in their order and LANG's language comes last,
    // as in the fr_FR case; in the last case nothing but 0x10 results, so the unrecognised entries
    // add no language.
    for (const TCase& c : std::vector<TCase>{
             {"", "", "it_IT.UTF-8", "", {0x10}},
             {"", "", "en_GB.UTF-8", "", {0x09}},
             {"", "", "de_DE@euro", "", {0x07}},
             {"", "", "it", "", {0x10}},
             {"", "it_IT.UTF-8", "en_US.UTF-8", "", {0x10}},      // messages before LANG
             {"en_US.UTF-8", "it_IT.UTF-8", "it_IT", "", {0x09}}, // LC_ALL before both
             {"", "", "fr_FR.UTF-8", "de:it_CH:en", {0x07, 0x10, 0x09, 0x0C}},
             {"", "", "C.UTF-8", "it:en", {}}, // the C locale: LANGUAGE is not read
             {"", "", "POSIX", "", {}},
             {"", "", "", "it", {}},
             {"", "", "", "", {}},
             {"", "", "x", "", {}},
             {"", "", "it_IT", "::nonsense:12:it", {0x10}},
         }) {
        environment.Set(c.All, c.Messages, c.Lang, c.Language);
        EXPECT_EQ(ZelSystemMessageLanguages(), c.Expected)
            << c.All << " / " << c.Messages << " / " << c.Lang << " / " << c.Language;
    }
}
