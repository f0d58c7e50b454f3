#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kyvadlo {

// The language of the command line's help and messages and of the pictures'
// words: a translation of the build by its code ("cs", "en"), written as it
// is or in plain letters, as the dialogue's own Czech and for a terminal
// whose character set is not UTF-8. English, the language the program's
// tables are written in, has no letters to make plain.
struct Language {
    std::string_view code;
    bool plainLetters = false;

    static const Language english;
    static const Language czech;       // with its diacritics (UTF-8)
    static const Language czechPlain;  // in plain letters

    friend bool operator==(Language, Language) = default;
};
inline constexpr Language Language::english{"en"};
inline constexpr Language Language::czech{"cs"};
inline constexpr Language Language::czechPlain{"cs", true};

// The language of that code, in plain letters or as written.
inline Language languageWithCode(std::string_view code, bool plainLetters) {
    return {code, plainLetters && code != Language::english.code};
}

// Whether the language is Czech, in either form.
inline bool isCzech(Language language) {
    return language.code == Language::czech.code;
}

// The text with each Czech letter that carries a diacritic ("č", "ů",
// "Ř") replaced by its plain letter; every other character stays as it is.
std::string withoutDiacritics(std::string_view text);

// Looks up an environment variable; empty or unset gives nullopt.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The language of the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that
// is set ("cs", "cs_CZ.UTF-8", "cs:en"), as gettext looks them up, when the
// build has a translation in it, English otherwise: in plain letters where
// the locale's character set is not UTF-8.
Language languageFromEnvironment(const EnvironmentLookup& lookup);

// The same from the process's own environment.
Language languageOfEnvironment();

// The text of a message in the user's language, English or Czech; the Czech
// is written with its diacritics and loses them for plain letters.
inline std::string pick(Language language, const char* english, const char* czech) {
    if (!isCzech(language)) {
        return english;
    }
    return language.plainLetters ? withoutDiacritics(czech) : std::string(czech);
}

}  // namespace kyvadlo
