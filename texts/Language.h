#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kyvadlo {

// The language of the command line's help and messages. The results in the
// text format are always in the dialogue's Czech.
enum class Language { english, czech };

// Looks up an environment variable; empty or unset gives nullopt.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Czech when the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set
// names Czech ("cs", "cs_CZ.UTF-8", "cs:en"), as gettext looks them up.
Language languageFromEnvironment(const EnvironmentLookup& lookup);

// The same from the process's own environment.
Language languageOfEnvironment();

// The text of a message in the user's language.
inline const char* pick(Language language, const char* english, const char* czech) {
    return language == Language::czech ? czech : english;
}

}  // namespace kyvadlo
