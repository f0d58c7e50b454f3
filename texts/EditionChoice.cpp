/*
 * Turns command-line words and environment variables into an edition. editionChosen looks at
 * --lang and then at KYVADLO_LANG, and may come back empty; editionOfLocale reads the locale
 * variables and has an edition for any input. Both let characterSetIsUtf8 decide whether a
 * translation's letters are plain. The environment comes in as a lookup function, so nothing here
 * keeps state, and processEnvironment supplies the real one.
 */
#include "texts/EditionChoice.h"

#include <cstdlib>
#include <string>

namespace kyvadlo {

namespace {

// A variable set to an empty string counts as unset, and the search goes on to the next name.
std::optional<std::string> firstSet(const EnvironmentLookup& lookup,
                                    std::initializer_list<const char*> names) {
    for (const char* name : names) {
        std::optional<std::string> value = lookup(name);
        if (value && !value->empty()) {
            return value;
        }
    }
    return std::nullopt;
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "cs_CZ.UTF-8@euro" has the language "cs".
std::string_view languagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

}  // namespace

bool characterSetIsUtf8(const EnvironmentLookup& lookup) {
    const std::optional<std::string> locale = firstSet(lookup, {"LC_ALL", "LC_CTYPE", "LANG"});
    if (!locale) {
        return false;
    }
    const std::size_t dot = locale->find('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string charset;
    // Without an '@' the count is huge and substr stops at the end of the string. In
    // "cs_CZ.UTF-8@euro" the dot is at 5 and the '@' at 11, so the 5 characters "UTF-8" are read
    // and become "utf8".
    for (const char c : locale->substr(dot + 1, locale->find('@', dot) - dot - 1)) {
        if (c != '-') {
            charset += lowered(c);
        }
    }
    return charset == "utf8";
}

std::optional<Edition> editionNamed(std::string_view name, const EnvironmentLookup& lookup) {
    return editionNamed(name, !characterSetIsUtf8(lookup));
}

std::optional<Edition> editionOfVariable(const EnvironmentLookup& lookup) {
    const std::optional<std::string> name = lookup("KYVADLO_LANG");
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return editionNamed(*name, lookup);
}

std::optional<std::string_view> languageOptionIn(std::span<const std::string_view> words) {
    std::optional<std::string_view> name;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--lang" && i + 1 < words.size()) {
            // The word after --lang is taken as the name whatever it looks like, and the increment
            // keeps it from being read as an option.
            name = words[++i];
        } else if (words[i].starts_with("--lang=")) {
            name = words[i].substr(7);
        }
    }
    return name;
}

bool onlyDialogueOptions(std::span<const std::string_view> words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--plain") {
            continue;
        }
        // A --lang without a following word, or with an unknown name, falls through to the false
        // below.
        if (words[i] == "--lang" && i + 1 < words.size() && editionNamed(words[i + 1], false)) {
            ++i;
            continue;
        }
        if (words[i].starts_with("--lang=") && editionNamed(words[i].substr(7), false)) {
            continue;
        }
        return false;
    }
    return true;
}

std::optional<Edition> editionChosen(std::span<const std::string_view> words,
                                     const EnvironmentLookup& lookup) {
    // A --lang settles the choice alone: an unknown name gives nullopt, and KYVADLO_LANG is not
    // consulted.
    if (const std::optional<std::string_view> name = languageOptionIn(words)) {
        return editionNamed(*name, lookup);
    }
    return editionOfVariable(lookup);
}

Edition editionOfLocale(const EnvironmentLookup& lookup) {
    const bool plain = !characterSetIsUtf8(lookup);
    if (const auto locale = firstSet(lookup, {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})) {
        // LANGUAGE is a list of preferences; the first one counts.
        const std::string_view first = std::string_view(*locale).substr(0, locale->find(':'));
        const std::string_view language = languagePart(first);
        // editionNamed would accept "original", but a locale must not select it by that name.
        if (language != "original") {
            if (const auto edition = editionNamed(language, plain)) {
                return *edition;
            }
        }
    }
    return editionNamed("en", plain).value_or(Edition::original);
}

Language languageOf(Edition edition) {
    if (edition.isOriginal()) {
        return Language::czechPlain;
    }
    return languageWithCode(editionName(edition), edition.plainLetters);
}

EnvironmentLookup processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        // getenv returns null for an unset variable, from which no std::string may be built.
        const char* value = std::getenv(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

}  // namespace kyvadlo
