// The pictures' table of texts: each text in every language, by a name of
// its own.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "texts/FigureTexts.h"

namespace kyvadlo {
namespace {

// A set catches repeated names, and the trace puts the name of the text into the message of
// whichever check fails inside the loop.
TEST(FigureTexts, EveryTextInEveryLanguageUnderANameOfItsOwn) {
    std::set<std::string_view> seen;
    for (const std::string_view name : figureTextNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(seen.insert(name).second) << "a name given twice";
        for (const Language language : {Language::english, Language::czech, Language::czechPlain}) {
            const std::string text = figureText(name, language);
            EXPECT_FALSE(text.empty());
            // An unknown name comes back as its own text, so a text equal to its name means that
            // the lookup found nothing for that language.
            EXPECT_NE(text, name) << "the text is its own name";
        }
    }
}

// The pictures' Czech in plain letters, as the pictures have always said it:
// each text with diacritics must say exactly this once its letters are plain.
struct PlainText {
    // Key of the text in the program's table; the test below also uses it to compare the two sets
    // of names.
    std::string_view name;
    std::string_view text;
};

// clang-format off
constexpr PlainText plainTexts[] = {
        {"figure.without_drag", "bez odporu vzduchu"},
        {"figure.with_drag", "s odporem vzduchu"},
        {"figure.over_the_top", "pres vrchol"},
        {"figure.balance_title", "Rovnice rovnovahy: jeji prvni koren je vychylka s odporem"},
        {"figure.balance_sides", "obe strany [1/s²]"},
        {"figure.balance_angle", "φ [°]"},
        {"figure.swing_title", "Kyv po zasahu bez odporu a s odporem vzduchu"},
        {"figure.swing_difference", "rozdil: s odporem − bez odporu"},
        {"figure.swing_angle", "θ [°]"},
        {"figure.table_title", "Vychylka kyvadla v zavislosti na rychlosti strely"},
        {"figure.table_correction", "oprava: (s odporem − bez) / bez"},
        {"figure.table_deflection", "vychylka [°]"},
        {"figure.table_percent", "oprava [%]"},
        {"figure.speed_title", "Rychlost strely z kazdeho mereni bez odporu a s odporem vzduchu"},
        {"figure.speed_combined", "prumer ± kombinovana nejistota"},
        {"figure.speed_type_a", "prumer ± nejistota typu A"},
        {"figure.speed_mean", "prumer"},
        {"figure.speed_mean_lead", "prumer "},
        {"figure.speed_measurement", "mereni"},
        {"figure.fit_title", "Sledovany kyv a prolozena pohybova rovnice"},
        {"figure.fit_curve", "prolozeny kyv"},
        {"figure.fit_fitted", "sledovano, prolozeno"},
        {"figure.fit_outside", "sledovano, neprolozeno"},
        {"figure.fit_residuals", "sledovano − prolozeno"},
        {"figure.fit_impact", "naraz "},
};
// clang-format on

TEST(FigureTexts, ThePlainCzechIsTheCzechWithItsDiacriticsTakenOff) {
    // Gathers the names of the rows above, to be held against the program's own list once the loop
    // is done.
    std::set<std::string_view> named;
    for (const PlainText& c : plainTexts) {
        SCOPED_TRACE(std::string(c.name));
        named.insert(c.name);
        EXPECT_EQ(figureText(c.name, Language::czechPlain), c.text);
        // Stripping the Czech text must give the same result as asking for plain Czech. Symbols
        // such as φ, °, ², ± and − aren't diacritics and have to survive it: "φ [°]" stays as it
        // is.
        EXPECT_EQ(withoutDiacritics(figureText(c.name, Language::czech)), c.text);
    }
    const std::vector<std::string_view> names = figureTextNames();
    // Equality of the sets works both ways: a text added to the program without a row here fails,
    // and so does a row whose text is gone. Order doesn't matter.
    EXPECT_EQ(named, std::set<std::string_view>(names.begin(), names.end()));
    // The loop would also pass if the Czech texts were already plain, so one text is checked with
    // its diacritics in place.
    EXPECT_EQ(figureText("figure.table_deflection", Language::czech), "výchylka [°]");
}

// The fallback returns the name itself rather than an empty string, and the first test relies on
// this to notice an absent text.
TEST(FigureTexts, AnUnknownNameShowsItself) {
    EXPECT_EQ(figureText("figure.no_such_text", Language::czech), "figure.no_such_text");
}

}  // namespace
}  // namespace kyvadlo
