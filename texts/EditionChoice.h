#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "texts/Edition.h"
#include "texts/Language.h"

namespace kyvadlo {

// Whether the locale's character set is UTF-8, as its name says
// ("cs_CZ.UTF-8", "C.utf8"): the first of LC_ALL, LC_CTYPE and LANG that is
// set. A locale without a character set in its name is taken to be ASCII.
bool characterSetIsUtf8(const EnvironmentLookup& lookup);

// The edition of a name that --lang or KYVADLO_LANG gives ("original", "cs",
// "en"); a translation's letters are plain where the character set is not
// UTF-8. nullopt for a name of no edition.
std::optional<Edition> editionNamed(std::string_view name, const EnvironmentLookup& lookup);

// The name that the words give with --lang NAME or --lang=NAME, before a
// command or after it (the last one given); nullopt without one.
std::optional<std::string_view> languageOptionIn(std::span<const std::string_view> words);

// Whether each word is --plain or a --lang that names an edition: words
// that only choose how the dialogue runs.
bool onlyDialogueOptions(std::span<const std::string_view> words);

// The edition that --lang among the words chooses, else KYVADLO_LANG's;
// nullopt when neither names one.
std::optional<Edition> editionChosen(std::span<const std::string_view> words,
                                     const EnvironmentLookup& lookup);

// The edition chosen by KYVADLO_LANG, if it names one.
std::optional<Edition> editionOfVariable(const EnvironmentLookup& lookup);

// The edition that the locale's language asks for, as gettext looks it up
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): the translation of that language,
// English where there is none.
Edition editionOfLocale(const EnvironmentLookup& lookup);

// The language of the commands' help and messages in an edition: the
// original's is Czech in plain letters, as the dialogue's; cs's has its
// diacritics unless the edition's letters are plain.
Language languageOf(Edition edition);

// The process's own environment.
EnvironmentLookup processEnvironment();

}  // namespace kyvadlo
