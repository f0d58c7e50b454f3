// The pictures' table of texts: each text in every language, by a name of
// its own.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "texts/FigureTexts.h"

namespace kyvadlo {
namespace {

TEST(FigureTexts, EveryTextInEveryLanguageUnderANameOfItsOwn) {
    std::set<std::string_view> seen;
    for (const std::string_view name : figureTextNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(seen.insert(name).second) << "a name given twice";
        for (const Language language : {Language::english, Language::czech}) {
            const std::string text = figureText(name, language);
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text, name) << "the text is its own name";
        }
    }
}

TEST(FigureTexts, AnUnknownNameShowsItself) {
    EXPECT_EQ(figureText("figure.no_such_text", Language::czech), "figure.no_such_text");
}

}  // namespace
}  // namespace kyvadlo
