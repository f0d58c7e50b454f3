#include "texts/FigureTexts.h"

#include <algorithm>
#include <iterator>

namespace kyvadlo {

namespace {

struct Row {
    std::string_view name;
    std::string_view english;
    std::string_view czech;
};

// clang-format off
constexpr Row rows[] = {
    // Shared by several pictures.
    {"figure.without_drag", "without air drag", "bez odporu vzduchu"},
    {"figure.with_drag", "with air drag", "s odporem vzduchu"},
    {"figure.over_the_top", "over the top", "přes vrchol"},
    // The balance graph.
    {"figure.balance_title",
     "The balance equation: its first root is the deflection with drag",
     "Rovnice rovnováhy: její první kořen je výchylka s odporem"},
    {"figure.balance_sides", "both sides [1/s\u00b2]", "obě strany [1/s\u00b2]"},
    {"figure.balance_angle", "\u03c6 [\u00b0]", "\u03c6 [\u00b0]"},
    // The swing.
    {"figure.swing_title",
     "The swing after the impact, without and with air drag",
     "Kyv po zásahu bez odporu a s odporem vzduchu"},
    {"figure.swing_difference",
     "difference: with drag \u2212 without",
     "rozdíl: s odporem \u2212 bez odporu"},
    {"figure.swing_angle", "\u03b8 [\u00b0]", "\u03b8 [\u00b0]"},
    // The table.
    {"figure.table_title",
     "The deflection against the bullet speed",
     "Výchylka kyvadla v závislosti na rychlosti střely"},
    {"figure.table_correction",
     "correction: (with \u2212 without) / without",
     "oprava: (s odporem \u2212 bez) / bez"},
    {"figure.table_deflection", "deflection [\u00b0]", "výchylka [\u00b0]"},
    {"figure.table_percent", "correction [%]", "oprava [%]"},
    // The speed series.
    {"figure.speed_title",
     "The bullet speed of each measurement, without and with air drag",
     "Rychlost střely z každého měření bez odporu a s odporem vzduchu"},
    {"figure.speed_combined",
     "mean \u00b1 combined uncertainty",
     "průměr \u00b1 kombinovaná nejistota"},
    {"figure.speed_type_a",
     "mean \u00b1 type A uncertainty",
     "průměr \u00b1 nejistota typu A"},
    {"figure.speed_mean", "mean", "průměr"},
    {"figure.speed_mean_lead", "mean ", "průměr "},
    {"figure.speed_measurement", "measurement", "měření"},
    // The fit.
    {"figure.fit_title",
     "The tracked swing and the fitted equation of motion",
     "Sledovaný kyv a proložená pohybová rovnice"},
    {"figure.fit_curve", "fitted swing", "proložený kyv"},
    {"figure.fit_fitted", "tracked, fitted", "sledováno, proloženo"},
    {"figure.fit_outside", "tracked, not fitted", "sledováno, neproloženo"},
    {"figure.fit_residuals", "tracked \u2212 fitted", "sledováno \u2212 proloženo"},
    {"figure.fit_impact", "impact ", "náraz "},
};
// clang-format on

}  // namespace

std::string figureText(std::string_view name, Language language) {
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [&](const Row& r) { return r.name == name; });
    if (found == std::end(rows)) {
        return std::string(name);
    }
    switch (language) {
        case Language::english:
            return std::string(found->english);
        case Language::czech:
            return std::string(found->czech);
        case Language::czechPlain:
            return withoutDiacritics(found->czech);
    }
    return std::string(found->english);
}

std::vector<std::string_view> figureTextNames() {
    std::vector<std::string_view> names;
    for (const Row& r : rows) {
        names.push_back(r.name);
    }
    return names;
}

}  // namespace kyvadlo
