#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kyvadlo {

// The language of the command line's help and messages: English, Czech with
// its diacritics (UTF-8), or the same Czech in plain letters, as the
// dialogue's own and for a terminal whose character set is not UTF-8.
enum class Language { english, czech, czechPlain };

// Whether the language is Czech, in either form.
inline bool isCzech(Language language) {
    return language == Language::czech || language == Language::czechPlain;
}

// The text with each Czech letter that carries a diacritic ("č", "ů",
// "Ř") replaced by its plain letter; every other character stays as it is.
std::string withoutDiacritics(std::string_view text);

// Looks up an environment variable; empty or unset gives nullopt.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Czech when the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set
// names Czech ("cs", "cs_CZ.UTF-8", "cs:en"), as gettext looks them up: with
// diacritics where the locale's character set is UTF-8, else in plain letters.
Language languageFromEnvironment(const EnvironmentLookup& lookup);

// The same from the process's own environment.
Language languageOfEnvironment();

// The text of a message in the user's language; the Czech is written with
// its diacritics and loses them for plain letters.
inline std::string pick(Language language, const char* english, const char* czech) {
    switch (language) {
        case Language::english:
            return english;
        case Language::czech:
            return czech;
        case Language::czechPlain:
            return withoutDiacritics(czech);
    }
    return english;
}

}  // namespace kyvadlo
