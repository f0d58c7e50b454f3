#include "texts/FigureTexts.h"

#include <string>

#include "texts/CompiledFigureTexts.h"
#include "texts/NamedTexts.h"

namespace kyvadlo {

namespace {

// Every word of the pictures by its name, in English; the translations of
// each (English too, and Czech, as the editions have them) are in po/*.po
// under the same name.
// clang-format off
constexpr SourceText sources[] = {
    // Shared by several pictures.
    {"figure.without_drag", "without air drag"},
    {"figure.with_drag", "with air drag"},
    {"figure.over_the_top", "over the top"},
    // The balance graph.
    {"figure.balance_title", "The balance equation: its first root is the deflection with drag"},
    {"figure.balance_sides", "both sides [1/s\u00b2]"},
    {"figure.balance_angle", "\u03c6 [\u00b0]"},
    // The swing.
    {"figure.swing_title", "The swing after the impact, without and with air drag"},
    {"figure.swing_difference", "difference: with drag \u2212 without"},
    {"figure.swing_angle", "\u03b8 [\u00b0]"},
    // The table.
    {"figure.table_title", "The deflection against the bullet speed"},
    {"figure.table_correction", "correction: (with \u2212 without) / without"},
    {"figure.table_deflection", "deflection [\u00b0]"},
    {"figure.table_percent", "correction [%]"},
    // The speed series.
    {"figure.speed_title", "The bullet speed of each measurement, without and with air drag"},
    {"figure.speed_combined", "mean \u00b1 combined uncertainty"},
    {"figure.speed_type_a", "mean \u00b1 type A uncertainty"},
    {"figure.speed_mean", "mean"},
    {"figure.speed_mean_lead", "mean "},
    {"figure.speed_measurement", "measurement"},
    // The fit.
    {"figure.fit_title", "The tracked swing and the fitted equation of motion"},
    {"figure.fit_curve", "fitted swing"},
    {"figure.fit_fitted", "tracked, fitted"},
    {"figure.fit_outside", "tracked, not fitted"},
    {"figure.fit_residuals", "tracked \u2212 fitted"},
    {"figure.fit_impact", "impact "},
};
// clang-format on

namespace catalog = compiled::figures;

constexpr auto translated = namedTexts(sources, catalog::translations, catalog::pools);

}  // namespace

// Its symbols (°, ±) are kept in plain letters too.
std::string figureText(std::string_view name, Language language) {
    return std::string(
        textNamed(sources, translated, catalog::translations, catalog::pools, name, language));
}

std::vector<std::string_view> figureTextNames() {
    std::vector<std::string_view> names;
    appendNames(names, sources);
    return names;
}

std::vector<TranslatableText> translatableFigureTexts() {
    std::vector<TranslatableText> all;
    appendTranslatable(all, sources, TextPlace::picture);
    return all;
}

}  // namespace kyvadlo
