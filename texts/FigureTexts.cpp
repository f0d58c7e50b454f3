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
    {"figure.over_the_top", "over the top", "pres vrchol"},
    // The balance graph.
    {"figure.balance_title",
     "The balance equation: its first root is the deflection with drag",
     "Rovnice rovnovahy: jeji prvni koren je vychylka s odporem"},
    {"figure.balance_sides", "both sides [1/s\u00b2]", "obe strany [1/s\u00b2]"},
    {"figure.balance_angle", "\u03c6 [\u00b0]", "\u03c6 [\u00b0]"},
    // The swing.
    {"figure.swing_title",
     "The swing after the impact, without and with air drag",
     "Kyv po zasahu bez odporu a s odporem vzduchu"},
    {"figure.swing_difference",
     "difference: with drag \u2212 without",
     "rozdil: s odporem \u2212 bez odporu"},
    {"figure.swing_angle", "\u03b8 [\u00b0]", "\u03b8 [\u00b0]"},
    // The table.
    {"figure.table_title",
     "The deflection against the bullet speed",
     "Vychylka kyvadla v zavislosti na rychlosti strely"},
    {"figure.table_correction",
     "correction: (with \u2212 without) / without",
     "oprava: (s odporem \u2212 bez) / bez"},
    {"figure.table_deflection", "deflection [\u00b0]", "vychylka [\u00b0]"},
    {"figure.table_percent", "correction [%]", "oprava [%]"},
    // The speed series.
    {"figure.speed_title",
     "The bullet speed of each measurement, without and with air drag",
     "Rychlost strely z kazdeho mereni bez odporu a s odporem vzduchu"},
    {"figure.speed_combined",
     "mean \u00b1 combined uncertainty",
     "prumer \u00b1 kombinovana nejistota"},
    {"figure.speed_type_a",
     "mean \u00b1 type A uncertainty",
     "prumer \u00b1 nejistota typu A"},
    {"figure.speed_mean", "mean", "prumer"},
    {"figure.speed_mean_lead", "mean ", "prumer "},
    {"figure.speed_measurement", "measurement", "mereni"},
    // The fit.
    {"figure.fit_title",
     "The tracked swing and the fitted equation of motion",
     "Sledovany kyv a prolozena pohybova rovnice"},
    {"figure.fit_curve", "fitted swing", "prolozeny kyv"},
    {"figure.fit_fitted", "tracked, fitted", "sledovano, prolozeno"},
    {"figure.fit_outside", "tracked, not fitted", "sledovano, neprolozeno"},
    {"figure.fit_residuals", "tracked \u2212 fitted", "sledovano \u2212 prolozeno"},
    {"figure.fit_impact", "impact ", "naraz "},
};
// clang-format on

}  // namespace

std::string figureText(std::string_view name, Language language) {
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [&](const Row& r) { return r.name == name; });
    if (found == std::end(rows)) {
        return std::string(name);
    }
    return std::string(language == Language::czech ? found->czech : found->english);
}

std::vector<std::string_view> figureTextNames() {
    std::vector<std::string_view> names;
    for (const Row& r : rows) {
        names.push_back(r.name);
    }
    return names;
}

}  // namespace kyvadlo
