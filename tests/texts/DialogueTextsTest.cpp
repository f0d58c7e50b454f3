/*
 * Checks the dialogue's table of texts by walking it index by index, against a separately kept
 * list of expected texts and for names that are neither empty nor shared. The filling of
 * placeholders is tried apart from the table, on literal strings.
 */
#include "texts/DialogueTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/e2e/ExpectedTexts.h"

namespace kyvadlo {
namespace {

// Every text of the original edition reads as the original always has; a
// rewording in the program's table fails here, naming the text.
TEST(DialogueTexts, TheOriginalReadsAsItAlwaysHas) {
    for (std::size_t i = 0; i < dialogueTextCount; ++i) {
        const auto key = static_cast<DialogueText>(i);
        EXPECT_EQ(dialogueText(Edition::original, key), expectedText(key)) << dialogueTextName(key);
    }
}

TEST(DialogueTexts, EveryTextHasANameOfItsOwn) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < dialogueTextCount; ++i) {
        const std::string_view name = dialogueTextName(static_cast<DialogueText>(i));
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

TEST(FilledIn, ReplacesEachNamedPlaceholder) {
    const Placeholder values[] = {{"code", "106"}, {"where", "readReal"}};
    struct Case {
        std::string_view text;
        std::string filled;
    };
    // Only a closed brace pair around a known name is replaced, as often as it occurs; an unknown
    // name or an unclosed brace stays in the text as written.
    const Case cases[] = {
        {"Runtime error {code} at {where}.", "Runtime error 106 at readReal."},
        {"{where}{where}", "readRealreadReal"},
        {"no placeholder", "no placeholder"},
        {"{unknown} stays", "{unknown} stays"},
        {"an open { brace", "an open { brace"},
        {"{code", "{code"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filledIn(c.text, values), c.filled) << c.text;
    }
}

}  // namespace
}  // namespace kyvadlo
