/*
 * Finds the language that the environment asks for and rewrites Czech letters without their
 * diacritics. languageFromEnvironment takes the language and the character set from separate
 * lookups, so one variable can choose Czech while another makes its letters plain.
 * languageOfEnvironment runs the same steps on the process's own variables.
 */
#include "texts/Language.h"

#include "texts/Edition.h"
#include "texts/EditionChoice.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace kyvadlo {

namespace {

struct PlainLetter {
    std::string_view letter;  // UTF-8
    char plain;
};

constexpr std::array<PlainLetter, 30> plainLetters{{
    {"á", 'a'}, {"č", 'c'}, {"ď", 'd'}, {"é", 'e'}, {"ě", 'e'}, {"í", 'i'}, {"ň", 'n'}, {"ó", 'o'},
    {"ř", 'r'}, {"š", 's'}, {"ť", 't'}, {"ú", 'u'}, {"ů", 'u'}, {"ý", 'y'}, {"ž", 'z'}, {"Á", 'A'},
    {"Č", 'C'}, {"Ď", 'D'}, {"É", 'E'}, {"Ě", 'E'}, {"Í", 'I'}, {"Ň", 'N'}, {"Ó", 'O'}, {"Ř", 'R'},
    {"Š", 'S'}, {"Ť", 'T'}, {"Ú", 'U'}, {"Ů", 'U'}, {"Ý", 'Y'}, {"Ž", 'Z'},
}};

}  // namespace

// Compares the table with the bytes at each position, since an accented letter takes two bytes in
// UTF-8: "kůň" is 5 bytes and becomes the 3 of "kun". The result is never longer than the text, so
// the reserved space suffices.
std::string withoutDiacritics(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        const PlainLetter* found = nullptr;
        for (const PlainLetter& p : plainLetters) {
            if (rest.starts_with(p.letter)) {
                found = &p;
                break;
            }
        }
        if (found != nullptr) {
            plain += found->plain;
            at += found->letter.size();
        } else {
            // Bytes that start no letter of the table are copied singly, which leaves other UTF-8
            // characters such as "°" whole.
            plain += text[at];
            ++at;
        }
    }
    return plain;
}

Language languageFromEnvironment(const EnvironmentLookup& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = lookup(name);
        if (!value || value->empty()) {
            continue;
        }
        // LANGUAGE is a list of preferences; the first one counts. Its
        // language is the part before the country, the character set and
        // the variant: "cs_CZ.UTF-8@euro" is "cs".
        const std::string_view first = std::string_view(*value).substr(0, value->find(':'));
        const std::string_view code = first.substr(0, first.find_first_of("_.@"));
        const std::optional<Edition> edition =
            code == "original" ? std::nullopt : editionNamed(code, false);
        // The first variable that is not empty decides: if its language has no translation the
        // answer is English, and later variables are not tried.
        if (!edition) {
            return Language::english;
        }
        return languageWithCode(editionName(*edition), !characterSetIsUtf8(lookup));
    }
    return Language::english;
}

Language languageOfEnvironment() {
    return languageFromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    });
}

}  // namespace kyvadlo
