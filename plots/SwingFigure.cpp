/*
 * Computes the swing with and without drag after an impact and turns both into a two-panel figure.
 * The first swings are searched before the sampling, because they decide where the time axis ends
 * when the caller gives no end, and where the crosses go. One sampling pass then fills the two
 * angle curves and their difference, which are moved into the panels and these into the figure.
 * The models work in radians; degrees appear where a value is stored or printed.
 */
#include "plots/SwingFigure.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"
#include "plots/CaptionText.h"
#include "texts/FigureTexts.h"

namespace kyvadlo {

namespace {

double degrees(double rad) {
    return rad * degreesPerRadian;
}

// Takes the later of the two first swings and adds a tenth; a model without a first swing counts
// with its searched span instead. Swings at 0.50 s and 0.48 s give 0.55 s.
double defaultEnd(const SwingModels& models, const std::optional<FirstSwing>& without,
                  const std::optional<FirstSwing>& with) {
    const double end = std::max(without ? without->t : searchedSpan(models.withoutDrag),
                                with ? with->t : searchedSpan(models.withDrag));
    if (end > 0.0) {
        return 1.1 * end;
    }
    // No swing at all: a quarter of the small swing's period shows it still.
    const double gOverL = models.withoutDrag.gOverL;
    // With g/L = 9.81 the quarter period is 1.571 / 3.132 = 0.50 s, so the axis ends at 0.55 s. A
    // g/L of zero or below would spoil the root or the division and gets a plain 1 s.
    return gOverL > 0 ? 1.1 * piAsDouble / 2 / std::sqrt(gOverL) : 1.0;
}

std::optional<Mark> markOf(const std::optional<FirstSwing>& first, Ink ink, double end,
                           Language language) {
    // A short `until` can end the axis before the first swing does; the mark would then lie beyond
    // the curve.
    if (!first || first->t > end) {
        return std::nullopt;
    }
    Mark m;
    m.at = {first->t, degrees(first->theta)};
    m.ink = ink;
    m.shape = MarkShape::cross;
    m.text = first->overTheTop ? figureText("figure.over_the_top", language)
                               : fixedValue(degrees(first->theta), 3) + "\u00b0";
    return m;
}

}  // namespace

Figure swingFigure(const PendulumParameters& p, Real vs, std::optional<double> until,
                   Language language) {
    const SwingModels models = swingModels(p, vs);
    const std::optional<FirstSwing> without = findFirstSwing(models.withoutDrag);
    const std::optional<FirstSwing> with = findFirstSwing(models.withDrag);
    const double end = until && *until > 0 ? *until : defaultEnd(models, without, with);

    Curve withoutCurve{figureText("figure.without_drag", language), Ink::blue, Stroke::solid, {}};
    Curve withCurve{figureText("figure.with_drag", language), Ink::vermilion, Stroke::dashed, {}};
    Curve difference{
        figureText("figure.swing_difference", language), Ink::black, Stroke::solid, {}};
    // The step is a fixed fraction of the span, so a longer span is sampled more coarsely: 0.6 s
    // gives steps of 0.5 ms, 6 s gives 5 ms.
    forEachSample(models, end / swingFigureSamples, end, [&](const SwingSample& s) {
        const double a = degrees(s.thetaWithoutDrag);
        const double b = degrees(s.thetaWithDrag);
        withoutCurve.points.push_back({s.t, a});
        withCurve.points.push_back({s.t, b});
        difference.points.push_back({s.t, b - a});
    });

    Panel swing;
    swing.y.title = figureText("figure.swing_angle", language);
    swing.lines.push_back({false, 0.0});
    swing.curves = {std::move(withoutCurve), std::move(withCurve)};
    for (const auto& [first, ink] :
         {std::pair{without, Ink::blue}, std::pair{with, Ink::vermilion}}) {
        if (const std::optional<Mark> m = markOf(first, ink, end, language)) {
            swing.marks.push_back(*m);
        }
    }

    Panel drag;
    drag.height = 0.45;
    drag.y.title = "\u0394\u03b8 [\u00b0]";
    drag.lines.push_back({false, 0.0});
    drag.curves = {std::move(difference)};

    Figure figure;
    figure.title = figureText("figure.swing_title", language);
    figure.caption = parametersCaption(p) + ", " + captionItem("vs", vs.value(), "m/s");
    figure.x.title = "t [s]";
    figure.x.low = 0.0;
    figure.panels = {std::move(swing), std::move(drag)};
    return figure;
}

}  // namespace kyvadlo
