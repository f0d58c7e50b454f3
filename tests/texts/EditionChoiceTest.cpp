// Which edition the environment and the names choose, and in which letters.

#include "texts/EditionChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ExpectedTexts.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {
namespace {

using Environment = std::map<std::string, std::string>;

// The lookup keeps a reference to the map, so the map must outlive it; a temporary passed in lives
// just to the end of the full expression, which is enough for a call made there. An absent name
// gives nullopt while an empty value gives an empty string, so the code under test can tell the
// two apart.
EnvironmentLookup lookupIn(const Environment& environment) {
    return [&environment](const char* name) -> std::optional<std::string> {
        const auto it = environment.find(name);
        if (it == environment.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

TEST(CharacterSet, IsUtf8OnlyWhereTheLocaleNameSaysSo) {
    // LC_ALL outranks LC_CTYPE, which outranks LANG: with LANG=cs_CZ.UTF-8 and
    // LC_CTYPE=cs_CZ.ISO-8859-2 the answer is false. The spelling of UTF-8 may vary in case and
    // hyphen, and a modifier such as @euro may follow it.
    const std::vector<std::pair<Environment, bool>> cases = {
        {{}, false},
        {{{"LANG", "C"}}, false},
        {{{"LANG", "cs_CZ.UTF-8"}}, true},
        {{{"LANG", "C.utf8"}}, true},
        {{{"LANG", "cs_CZ.utf-8@euro"}}, true},
        {{{"LANG", "cs_CZ.ISO-8859-2"}}, false},
        {{{"LANG", "cs_CZ"}}, false},
        {{{"LANG", "cs_CZ.UTF-8"}, {"LC_CTYPE", "cs_CZ.ISO-8859-2"}}, false},
        {{{"LC_CTYPE", "cs_CZ.ISO-8859-2"}, {"LC_ALL", "en_US.UTF-8"}}, true},
        // The messages' variables say nothing of the characters.
        {{{"LC_MESSAGES", "cs_CZ.UTF-8"}, {"LANGUAGE", "cs"}}, false},
    };
    for (const auto& [environment, utf8] : cases) {
        // The map is sorted by name, so a failure prints the value of the alphabetically first
        // variable alone; LANG comes before LC_CTYPE.
        EXPECT_EQ(characterSetIsUtf8(lookupIn(environment)), utf8)
            << (environment.empty() ? "(nothing set)" : environment.begin()->second);
    }
}

TEST(EditionOfLocale, IsTheTranslationOfTheMessagesLanguageEnglishOtherwise) {
    const Edition cs = *editionNamed("cs");
    const Edition en = *editionNamed("en");
    // Same translation as the named edition, but with plain letters, which is what a locale that
    // doesn't declare UTF-8 must give.
    const Edition plainCs{cs.translation, true};
    const Edition plainEn{en.translation, true};
    struct Case {
        Environment environment;
        Edition expected;
    };
    // Language and letters are settled separately: cs_CZ.ISO-8859-2 keeps the Czech translation
    // and loses only its diacritics. The language code must match whole, so csb doesn't count as
    // cs, and "original" in LANG is just an unknown language that ends in English.
    const std::vector<Case> cases = {
        {{}, plainEn},
        {{{"LANG", "cs_CZ.UTF-8"}}, cs},
        {{{"LANG", "cs_CZ.ISO-8859-2"}}, plainCs},
        {{{"LANG", "en_US.UTF-8"}}, en},
        {{{"LANG", "ja_JP.UTF-8"}}, en},  // a language without a translation
        {{{"LANG", "csb_PL.UTF-8"}}, en},
        {{{"LANGUAGE", "cs:en"}, {"LANG", "en_US.UTF-8"}}, cs},
        {{{"LC_MESSAGES", "cs_CZ.UTF-8"}, {"LANG", "en_US.UTF-8"}}, cs},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "cs_CZ.UTF-8"}}, en},
        {{{"LANG", "original"}}, plainEn},
    };
    for (const Case& c : cases) {
        const Edition got = editionOfLocale(lookupIn(c.environment));
        EXPECT_EQ(got, c.expected)
            << (c.environment.empty() ? "(nothing set)" : c.environment.begin()->second) << ": "
            << editionName(got) << (got.plainLetters ? " plain" : "");
    }
}

TEST(EditionOfVariable, IsNamedByKyvadloLangInTheLocalesLetters) {
    // KYVADLO_LANG overrules the language of LANG, but LANG still decides the letters: here
    // en_US.UTF-8 lets Czech keep its diacritics.
    const Environment utf8 = {{"KYVADLO_LANG", "cs"}, {"LANG", "en_US.UTF-8"}};
    EXPECT_EQ(editionOfVariable(lookupIn(utf8)), editionNamed("cs"));
    const Environment latin2 = {{"KYVADLO_LANG", "cs"}, {"LANG", "cs_CZ.ISO-8859-2"}};
    EXPECT_EQ(editionOfVariable(lookupIn(latin2)), editionNamed("cs", true));
    const Environment original = {{"KYVADLO_LANG", "original"}, {"LANG", "cs_CZ.ISO-8859-2"}};
    EXPECT_EQ(editionOfVariable(lookupIn(original)), Edition::original);
    // An unknown name, an empty value and an unset variable all yield no edition; nothing falls
    // back to the locale at this point.
    EXPECT_FALSE(editionOfVariable(lookupIn({{"KYVADLO_LANG", "klingon"}})));
    EXPECT_FALSE(editionOfVariable(lookupIn({{"KYVADLO_LANG", ""}})));
    EXPECT_FALSE(editionOfVariable(lookupIn({})));
}

TEST(EditionLetters, PlainOnesAreTheTranslationWithoutItsDiacritics) {
    const Edition cs = *editionNamed("cs");
    const Edition plain = *editionNamed("cs", true);
    EXPECT_EQ(dialogueText(cs, DialogueText::bulletSpeedPrompt), "Rychlost střely vs [m/s]:");
    EXPECT_EQ(dialogueText(plain, DialogueText::bulletSpeedPrompt), "Rychlost strely vs [m/s]:");
    // The original has no diacritics to drop.
    EXPECT_EQ(dialogueText(Edition{0, true}, DialogueText::bulletSpeedPrompt),
              expectedText(DialogueText::bulletSpeedPrompt));
}

TEST(EditionLanguage, OfTheCommandsMessagesIsCzechForTheOriginalAndCs) {
    // The original maps to plain Czech whether or not its plain flag is set, whereas for cs the
    // flag decides between the two Czech languages.
    EXPECT_EQ(languageOf(Edition::original), Language::czechPlain);
    EXPECT_EQ(languageOf(Edition{0, true}), Language::czechPlain);
    EXPECT_EQ(languageOf(*editionNamed("cs")), Language::czech);
    EXPECT_EQ(languageOf(*editionNamed("cs", true)), Language::czechPlain);
    EXPECT_EQ(languageOf(*editionNamed("en")), Language::english);
}

}  // namespace
}  // namespace kyvadlo
