/*
 * Draws a finished table of deflections over the bullet speed, computing nothing new itself. One
 * pass over the rows feeds the two deflection curves, the correction curve and the separate series
 * of speeds that go over the top. The upper panel then takes the deflections and that series, the
 * lower one the correction, and both share the speed axis.
 */
#include "plots/TableFigure.h"

#include <cmath>

#include "plots/CaptionText.h"
#include "texts/FigureTexts.h"

namespace kyvadlo {

namespace {

// The top, where a pendulum that goes round is drawn, degrees.
constexpr double top = 180.0;

}  // namespace

Figure tableFigure(const TableReport& report, Language language) {
    Curve without{figureText("figure.without_drag", language), Ink::blue, Stroke::solid, {}};
    Curve with{figureText("figure.with_drag", language), Ink::vermilion, Stroke::dashed, {}};
    Curve correction{
        figureText("figure.table_correction", language), Ink::black, Stroke::solid, {}};
    PointSeries over{
        figureText("figure.over_the_top", language), Ink::purple, MarkShape::square, {}, {}};
    for (const TableRow& row : report.rows) {
        const double vs = row.vs.value();
        // A row without a value still adds a point, with NaN as its height, so the curves keep one
        // point for each row and no number is invented for the missing one.
        without.points.push_back({vs, row.withoutDrag ? row.withoutDrag->value() : NAN});
        with.points.push_back({vs, row.withDrag ? row.withDrag->value() : NAN});
        correction.points.push_back({vs, row.correctionPercent.value_or(NAN)});
        if (row.overTheTop) {
            over.points.push_back({vs, top});
        }
    }

    Panel deflection;
    deflection.y.title = figureText("figure.table_deflection", language);
    deflection.y.low = 0.0;
    deflection.curves = {std::move(without), std::move(with)};
    // The line at 180 degrees comes with the squares or not at all, so a table that stays below
    // the top does not get it.
    if (!over.points.empty()) {
        deflection.lines.push_back({false, top});
        deflection.points.push_back(std::move(over));
    }

    Panel percent;
    percent.height = 0.45;
    percent.y.title = figureText("figure.table_percent", language);
    percent.y.leastSpan = 1e-6;
    percent.lines.push_back({false, 0.0});
    percent.curves = {std::move(correction)};

    Figure figure;
    figure.title = figureText("figure.table_title", language);
    figure.caption = parametersCaption(report.parameters);
    figure.x.title = "vs [m/s]";
    figure.panels = {std::move(deflection), std::move(percent)};
    return figure;
}

}  // namespace kyvadlo
