/*
 * Plots the bullet speeds of a series of measurements in two panels, one for the model without
 * drag and one for the model with it. modelPanel builds either from the same measurements, the
 * flag choosing the speed, colour and shape, and adds the mean with its uncertainty from the
 * statistics passed in. speedFigure sets the shared axis of measurement numbers, whose limits must
 * match the span modelPanel uses for its band and mean line.
 */
#include "plots/SpeedFigure.h"

#include <string>

#include "plots/CaptionText.h"
#include "texts/FigureTexts.h"

namespace kyvadlo {

namespace {

// stats must belong to the model that drag selects; nothing here checks it.
Panel modelPanel(const SpeedReport& report, const SpeedStatistics& stats, bool drag,
                 Language language) {
    const Ink ink = drag ? Ink::vermilion : Ink::blue;
    const double n = static_cast<double>(report.measurements.size());
    // Half a place is left on either side of the numbers: three measurements span 0.5 to 3.5.
    const double from = 0.5;
    const double to = n + 0.5;

    Panel panel;
    panel.y.title = "vs [m/s]";
    PointSeries points{drag ? figureText("figure.with_drag", language)
                            : figureText("figure.without_drag", language),
                       ink,
                       drag ? MarkShape::diamond : MarkShape::circle,
                       {},
                       {}};
    for (std::size_t i = 0; i < report.measurements.size(); ++i) {
        const SpeedMeasurement& m = report.measurements[i];
        points.points.push_back(
            {static_cast<double>(i + 1), (drag ? m.withDrag : m.withoutDrag).value()});
    }
    // The combined uncertainty goes before the type A one. With neither, the panel has no band and
    // its text no plus-minus part. The label below repeats this choice and must change with it.
    const std::optional<double> u = stats.uCombined ? stats.uCombined : stats.uA;
    if (u) {
        const std::string label = stats.uCombined ? figureText("figure.speed_combined", language)
                                                  : figureText("figure.speed_type_a", language);
        // The band runs from mean - u to mean + u: 400 and 5 give 395 to 405. Only the panel
        // without drag names it, so the label is not repeated.
        panel.bands.push_back({drag ? "" : label,
                               Ink::grey,
                               {from, to},
                               {stats.mean - *u, stats.mean - *u},
                               {stats.mean + *u, stats.mean + *u}});
    }
    panel.curves.push_back({drag ? "" : figureText("figure.speed_mean", language),
                            Ink::black,
                            Stroke::solid,
                            {{from, stats.mean}, {to, stats.mean}}});
    panel.points.push_back(std::move(points));
    std::string text =
        figureText("figure.speed_mean_lead", language) + shortValue(stats.mean, 6) + " m/s";
    if (u) {
        text += " \u00b1 " + shortValue(*u, 3);
    }
    panel.marks.push_back({{to, stats.mean}, Ink::black, MarkShape::cross, text});
    // Room for the band and the points, and at least a metre a second.
    panel.y.leastSpan = 1.0;
    return panel;
}

}  // namespace

Figure speedFigure(const SpeedReport& report, Language language) {
    Figure figure;
    figure.title = figureText("figure.speed_title", language);
    figure.caption = parametersCaption(report.parameters);
    figure.x.title = figureText("figure.speed_measurement", language);
    figure.x.low = 0.5;
    figure.x.high = static_cast<double>(report.measurements.size()) + 0.5;
    // Measurements are counted in whole numbers, so a finer axis step would mark places between
    // them.
    figure.x.leastStep = 1.0;
    figure.panels = {modelPanel(report, report.withoutDrag, false, language),
                     modelPanel(report, report.withDrag, true, language)};
    return figure;
}

}  // namespace kyvadlo
