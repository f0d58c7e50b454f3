#pragma once

// A group of texts by name, each in every language that the build compiled
// from po/*.po: the program's own list of the names with their English, the
// text each translation translates, and for each language and form (as
// written, in plain letters) the place of each text in the language's pool
// of strings. The compiler makes the tables, which hold offsets and no
// addresses, so that a start has nothing of them to fix up and the messages
// themselves stay out of the program.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "texts/Language.h"
#include "texts/Translations.h"

namespace kyvadlo {

// A text of the program: its name (the PO files' msgctxt) and its English,
// which the translations translate (their msgid).
struct SourceText {
    std::string_view name;
    std::string_view english;
};

// A text as its place in its language's pool.
struct TextSpan {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    constexpr bool empty() const { return length == 0; }
};

// The place of the message of that name among messages sorted by name (as
// the compiler writes them); their count for a name none of them has. By
// index, not by pointer: g++ 12 cannot compare a pointer into the messages
// with null at compile time under the undefined-behaviour sanitizer.
constexpr std::size_t messageNamed(std::span<const TranslatedMessage> messages,
                                   std::string_view name) {
    std::size_t low = 0;
    std::size_t high = messages.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (messages[middle].name < name) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < messages.size() && messages[low].name == name ? low : messages.size();
}

// The languages' translations of `Count` texts, two tables a language: as
// written, then in plain letters. A text a language lacks is empty there.
template <std::size_t Count, std::size_t Languages>
struct NamedTexts {
    std::array<std::array<TextSpan, Count>, 2 * Languages> spans{};

    // The translation of text `index` in language `language`, or empty.
    constexpr std::string_view text(const char* const (&pools)[Languages], std::size_t language,
                                    bool plain, std::size_t index) const {
        const TextSpan span = spans[2 * language + (plain ? 1 : 0)][index];
        return {pools[language] + span.offset, span.length};
    }
};

template <std::size_t Count, std::size_t Languages>
constexpr NamedTexts<Count, Languages> namedTexts(const SourceText (&sources)[Count],
                                                  const Translation (&translations)[Languages],
                                                  const char* const (&pools)[Languages]) {
    NamedTexts<Count, Languages> table;
    for (std::size_t language = 0; language < Languages; ++language) {
        const char* pool = pools[language];
        for (std::size_t i = 0; i < Count; ++i) {
            const std::span<const TranslatedMessage> messages = translations[language].messages;
            const std::size_t m = messageNamed(messages, sources[i].name);
            if (m == messages.size()) {
                continue;
            }
            for (const bool plain : {false, true}) {
                const std::string_view text = plain ? messages[m].plainText : messages[m].text;
                table.spans[2 * language + (plain ? 1 : 0)][i] = {
                    static_cast<std::uint32_t>(text.data() - pool),
                    static_cast<std::uint32_t>(text.size())};
            }
        }
    }
    return table;
}

// The place of the language of that code among the translations; Languages
// for a code the build has no translation in.
template <std::size_t Languages>
constexpr std::size_t translationCoded(const Translation (&translations)[Languages],
                                       std::string_view code) {
    for (std::size_t i = 0; i < Languages; ++i) {
        if (translations[i].code == code) {
            return i;
        }
    }
    return Languages;
}

// The text of that name in the language: the language's translation (in
// plain letters as the compiler made them), the English of `sources` where
// the language has none, and the name itself for a name `sources` lacks, so
// that a slip shows in the output (and in the tests).
template <std::size_t Count, std::size_t Languages>
std::string_view textNamed(const SourceText (&sources)[Count],
                           const NamedTexts<Count, Languages>& translated,
                           const Translation (&translations)[Languages],
                           const char* const (&pools)[Languages], std::string_view name,
                           Language language) {
    std::size_t index = 0;
    while (index < Count && sources[index].name != name) {
        ++index;
    }
    if (index == Count) {
        return name;
    }
    const std::size_t code = translationCoded(translations, language.code);
    if (code < Languages) {
        const std::string_view text = translated.text(pools, code, language.plainLetters, index);
        if (!text.empty()) {
            return text;
        }
    }
    return sources[index].english;
}

// The names of `sources` in order, after those `names` holds.
template <std::size_t Count>
void appendNames(std::vector<std::string_view>& names, const SourceText (&sources)[Count]) {
    for (const SourceText& s : sources) {
        names.push_back(s.name);
    }
}

// The texts of `sources` as a translation holds them, after those `all`
// holds: no room on a screen, the lines of their English.
template <std::size_t Count>
void appendTranslatable(std::vector<TranslatableText>& all, const SourceText (&sources)[Count],
                        TextPlace place) {
    for (const SourceText& s : sources) {
        const auto lines = static_cast<int>(std::count(s.english.begin(), s.english.end(), '\n'));
        all.push_back({std::string(s.name), std::string(s.english), 0, lines + 1, place});
    }
}

}  // namespace kyvadlo
