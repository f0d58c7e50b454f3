// The command line's table of texts: each text in every language, with as
// many places for words in each, and the words put in their places.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "texts/CommandTexts.h"

namespace kyvadlo {
namespace {

std::size_t placesIn(std::string_view text) {
    std::size_t places = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos;
         at = text.find("{}", at + 2)) {
        ++places;
    }
    return places;
}

TEST(CommandTexts, EveryTextInEveryLanguageWithTheSamePlacesForWords) {
    std::set<std::string_view> seen;
    for (const std::string_view name : commandTextNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(seen.insert(name).second) << "a name given twice";
        const std::string_view english = commandText(name, Language::english);
        const std::string_view czech = commandText(name, Language::czech);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(czech.empty());
        EXPECT_EQ(placesIn(english), placesIn(czech));
        // The program's messages are plain ASCII, as the dialogue's are.
        for (const std::string_view text : {english, czech}) {
            EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 128; }));
        }
    }
}

TEST(CommandTexts, WordsGoInTheirPlacesInOrder) {
    EXPECT_EQ(commandText("message.run_time_error", Language::english, {"it failed", "205"}),
              "kyvadlo: it failed (run-time error 205)");
    EXPECT_EQ(commandText("message.run_time_error", Language::czech, {"selhalo", "205"}),
              "kyvadlo: selhalo (chyba behu 205)");
    // Braces in a word stay as they are; a place without a word stays a place.
    EXPECT_EQ(commandText("usage.unknown_option", Language::english, {"--{}"}),
              "unknown option '--{}'");
    EXPECT_EQ(commandText("usage.required", Language::english, {"table"}), "table: {} is required");
}

TEST(CommandTexts, AnUnknownNameShowsItself) {
    EXPECT_EQ(commandText("no.such.text", Language::czech), "no.such.text");
}

}  // namespace
}  // namespace kyvadlo
