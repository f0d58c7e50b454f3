#include "plots/TableFigure.h"

#include <cmath>

#include "plots/CaptionText.h"

namespace kyvadlo {

namespace {

// The top, where a pendulum that goes round is drawn, degrees.
constexpr double top = 180.0;

}  // namespace

Figure tableFigure(const TableReport& report, Language language) {
    Curve without{
        pick(language, "without air drag", "bez odporu vzduchu"), Ink::blue, Stroke::solid, {}};
    Curve with{
        pick(language, "with air drag", "s odporem vzduchu"), Ink::vermilion, Stroke::dashed, {}};
    Curve correction{pick(language, "correction: (with \u2212 without) / without",
                          "oprava: (s odporem \u2212 bez) / bez"),
                     Ink::black,
                     Stroke::solid,
                     {}};
    PointSeries over{
        pick(language, "over the top", "pres vrchol"), Ink::purple, MarkShape::square, {}, {}};
    for (const TableRow& row : report.rows) {
        const double vs = row.vs.value();
        without.points.push_back({vs, row.withoutDrag ? row.withoutDrag->value() : NAN});
        with.points.push_back({vs, row.withDrag ? row.withDrag->value() : NAN});
        correction.points.push_back({vs, row.correctionPercent.value_or(NAN)});
        if (row.overTheTop) {
            over.points.push_back({vs, top});
        }
    }

    Panel deflection;
    deflection.y.title = pick(language, "deflection [\u00b0]", "vychylka [\u00b0]");
    deflection.y.low = 0.0;
    deflection.curves = {std::move(without), std::move(with)};
    if (!over.points.empty()) {
        deflection.lines.push_back({false, top});
        deflection.points.push_back(std::move(over));
    }

    Panel percent;
    percent.height = 0.45;
    percent.y.title = pick(language, "correction [%]", "oprava [%]");
    percent.y.leastSpan = 1e-6;
    percent.lines.push_back({false, 0.0});
    percent.curves = {std::move(correction)};

    Figure figure;
    figure.title = pick(language, "The deflection against the bullet speed",
                        "Vychylka kyvadla v zavislosti na rychlosti strely");
    figure.caption = parametersCaption(report.parameters);
    figure.x.title = "vs [m/s]";
    figure.panels = {std::move(deflection), std::move(percent)};
    return figure;
}

}  // namespace kyvadlo
