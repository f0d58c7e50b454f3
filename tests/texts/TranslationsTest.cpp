// The check of the translations (po/*.po as the build compiles them): every
// text translated, from the original's text (or the English of a command's
// or a picture's text) as it is now, with the same placeholders, in as many
// lines as the original and within the columns the original has on the
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "texts/CommandTexts.h"
#include "texts/DialogueTexts.h"
#include "texts/Edition.h"
#include "texts/EditionChoice.h"
#include "texts/FigureTexts.h"
#include "texts/Language.h"
#include "texts/Translations.h"

namespace kyvadlo {
namespace {

// Runs one set of checks over each entry of translations(), so a further entry is tested without
// new code here. Most checks walk the program's own list of texts, look each up by name in the
// translation with find(), and compare the pair through small helpers that split lines, count
// columns and collect placeholders. A missing message is reported by the first check alone; the
// others pass over it, so one gap gives one failure. The Editions test stands apart and covers the
// lookup from a name to an edition and back.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        // With no line feed left, end is npos and substr takes the whole rest, so the last piece
        // is pushed before the return. "a\n" therefore gives two lines, "a" and an empty one, and
        // an empty text gives one empty line.
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

// The columns a UTF-8 line takes: one a character.
int columnsOf(std::string_view line) {
    // UTF-8 continuation bytes have the top bits 10 and are left out, so only the first byte of a
    // character counts: "č" is C4 8D and makes one column. A separate combining mark would count
    // as a column of its own.
    return static_cast<int>(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A multiset keeps repeats but no order: a translation may move its placeholders about, yet using
// {a} once where the original has it twice is a difference. The braces stay part of each name.
std::multiset<std::string> placeholdersOf(std::string_view text) {
    std::multiset<std::string> names;
    for (std::size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        // A brace that is never closed adds nothing. The search goes on just after the opening
        // brace, not after the closing one, so "{a{b}" gives both "{a{b}" and "{b}".
        const std::size_t close = text.find('}', open);
        if (close != std::string_view::npos) {
            names.emplace(text.substr(open, close - open + 1));
        }
    }
    return names;
}

// The result points into t.messages, so it holds only as long as they do; nullptr means the name
// isn't there, and callers must test for it.
const TranslatedMessage* find(const Translation& t, std::string_view name) {
    for (const TranslatedMessage& m : t.messages) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

class TranslationCheck : public testing::TestWithParam<Translation> {};

TEST_P(TranslationCheck, TranslatesEveryTextFromTheOriginalAsItIsNow) {
    const Translation& t = GetParam();
    for (const TranslatableText& text : translatableTexts()) {
        const TranslatedMessage* m = find(t, text.name);
        if (m == nullptr) {
            // A non-fatal failure, so that one run lists every missing text; the continue keeps
            // the null pointer from being read below.
            ADD_FAILURE() << "po/" << t.code << ".po has no translation of " << text.name;
            continue;
        }
        EXPECT_EQ(m->source, text.source)
            << "po/" << t.code << ".po translates an older text of " << text.name
            << " (the po-template target brings it the new one, marked fuzzy)";
    }
}

TEST_P(TranslationCheck, NamesNoTextTheProgramLacks) {
    const Translation& t = GetParam();
    std::set<std::string> names;
    for (const TranslatableText& text : translatableTexts()) {
        names.insert(text.name);
    }
    for (const TranslatedMessage& m : t.messages) {
        // The reverse of the check above: a message left behind after its text was renamed or
        // removed fails here.
        EXPECT_TRUE(names.contains(std::string(m.name)))
            << "po/" << t.code << ".po translates " << m.name << ", which the program lacks";
    }
}

TEST_P(TranslationCheck, KeepsThePlaceholders) {
    const Translation& t = GetParam();
    for (const TranslatableText& text : translatableTexts()) {
        if (const TranslatedMessage* m = find(t, text.name)) {
            EXPECT_EQ(placeholdersOf(m->text), placeholdersOf(text.source))
                << t.code << ": " << text.name << ": \"" << m->text << "\"";
        }
    }
}

TEST_P(TranslationCheck, FitsWhereTheOriginalFits) {
    const Translation& t = GetParam();
    for (const TranslatableText& text : translatableTexts()) {
        const TranslatedMessage* m = find(t, text.name);
        if (m == nullptr) {
            continue;
        }
        // The plain form is held to the same lines and columns as the accented one, since either
        // may be shown.
        for (const std::string_view form : {m->text, m->plainText}) {
            const auto lines = linesOf(form);
            EXPECT_EQ(static_cast<int>(lines.size()), text.lines)
                << t.code << ": " << text.name << " has another number of lines";
            // This comes after the line count, which thus binds texts without a room too.
            if (text.room == 0) {
                continue;  // a command's or a picture's: no room of its own
            }
            for (const std::string_view line : lines) {
                EXPECT_LE(columnsOf(line), text.room)
                    << t.code << ": a line of " << text.name << " is wider than its " << text.room
                    << " columns: \"" << line << "\"";
            }
        }
    }
}

TEST_P(TranslationCheck, ItsPlainLettersAreAsciiWhereATerminalShowsThem) {
    const Translation& t = GetParam();
    for (const TranslatableText& text : translatableTexts()) {
        const TranslatedMessage* m = find(t, text.name);
        if (m == nullptr) {
            continue;
        }
        if (text.place == TextPlace::picture) {
            // A picture's plain letters lose their diacritics and keep the rest.
            EXPECT_EQ(withoutDiacritics(m->text), m->plainText) << t.code << ": " << m->name;
            continue;
        }
        // Bytes of a multi-byte character fail whether char is signed (negative) or not (128 and
        // up).
        EXPECT_TRUE(std::all_of(m->plainText.begin(), m->plainText.end(),
                                [](char c) { return c == '\n' || (c >= 32 && c < 127); }))
            << t.code << ": " << m->name;
    }
}

// The commands and the pictures say each language's own translations, as
// written and in plain letters, so that a further PO file words them too.
TEST_P(TranslationCheck, WordsTheCommandsAndThePicturesInItsLanguage) {
    const Translation& t = GetParam();
    const std::optional<Edition> edition = editionNamed(t.code);
    // Being an ASSERT, it leaves the test before an empty edition is dereferenced.
    ASSERT_TRUE(edition);
    EXPECT_EQ(languageOf(*edition).code, t.code);
    for (const bool plain : {false, true}) {
        const Language language = languageWithCode(t.code, plain);
        const auto expected = [&](std::string_view name) -> std::string_view {
            const TranslatedMessage* m = find(t, name);
            if (m == nullptr) {
                return {};  // TranslatesEveryText... names it
            }
            return language.plainLetters ? m->plainText : m->text;
        };
        for (const std::string_view name : commandTextNames()) {
            // An empty expectation stands for a missing message, so an empty translation is passed
            // over as well.
            if (const std::string_view text = expected(name); !text.empty()) {
                EXPECT_EQ(commandText(name, language), text) << t.code << ": " << name;
            }
        }
        for (const std::string_view name : figureTextNames()) {
            if (const std::string_view text = expected(name); !text.empty()) {
                EXPECT_EQ(figureText(name, language), text) << t.code << ": " << name;
            }
        }
    }
}

// The code becomes the last part of the test's name, as in KeepsThePlaceholders/cs. GoogleTest
// takes only letters, digits and underscores there and wants each name once, so codes must be
// distinct and free of hyphens.
INSTANTIATE_TEST_SUITE_P(Translations, TranslationCheck,
                         testing::ValuesIn(translations().begin(), translations().end()),
                         [](const testing::TestParamInfo<Translation>& param) {
                             return std::string(param.param.code);
                         });

TEST(Editions, AreChosenByName) {
    ASSERT_GE(translationCount(), 2);
    EXPECT_EQ(editionNamed("original"), Edition::original);
    for (const std::string_view name : {"cs", "en"}) {
        const auto edition = editionNamed(name);
        ASSERT_TRUE(edition) << name;
        EXPECT_FALSE(edition->isOriginal());
        EXPECT_EQ(editionName(*edition), name);
    }
    EXPECT_FALSE(editionNamed("xx"));  // a code of no language
    EXPECT_FALSE(editionNamed(""));
    // Names are matched with their case.
    EXPECT_FALSE(editionNamed("CS"));
}

}  // namespace
}  // namespace kyvadlo
