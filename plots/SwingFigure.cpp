#include "plots/SwingFigure.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"
#include "plots/CaptionText.h"

namespace kyvadlo {

namespace {

double degrees(double rad) {
    return rad * degreesPerRadian;
}

double defaultEnd(const SwingModels& models, const std::optional<FirstSwing>& without,
                  const std::optional<FirstSwing>& with) {
    const double end = std::max(without ? without->t : searchedSpan(models.withoutDrag),
                                with ? with->t : searchedSpan(models.withDrag));
    if (end > 0.0) {
        return 1.1 * end;
    }
    // No swing at all: a quarter of the small swing's period shows it still.
    const double gOverL = models.withoutDrag.gOverL;
    return gOverL > 0 ? 1.1 * piAsDouble / 2 / std::sqrt(gOverL) : 1.0;
}

std::optional<Mark> markOf(const std::optional<FirstSwing>& first, Ink ink, double end,
                           Language language) {
    if (!first || first->t > end) {
        return std::nullopt;
    }
    Mark m;
    m.at = {first->t, degrees(first->theta)};
    m.ink = ink;
    m.shape = MarkShape::cross;
    m.text = first->overTheTop ? std::string(pick(language, "over the top", "pres vrchol"))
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

    Curve withoutCurve{
        pick(language, "without air drag", "bez odporu vzduchu"), Ink::blue, Stroke::solid, {}};
    Curve withCurve{
        pick(language, "with air drag", "s odporem vzduchu"), Ink::vermilion, Stroke::dashed, {}};
    Curve difference{pick(language, "difference: with drag \u2212 without",
                          "rozdil: s odporem \u2212 bez odporu"),
                     Ink::black,
                     Stroke::solid,
                     {}};
    forEachSample(models, end / swingFigureSamples, end, [&](const SwingSample& s) {
        const double a = degrees(s.thetaWithoutDrag);
        const double b = degrees(s.thetaWithDrag);
        withoutCurve.points.push_back({s.t, a});
        withCurve.points.push_back({s.t, b});
        difference.points.push_back({s.t, b - a});
    });

    Panel swing;
    swing.y.title = pick(language, "\u03b8 [\u00b0]", "\u03b8 [\u00b0]");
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
    figure.title = pick(language, "The swing after the impact, without and with air drag",
                        "Kyv po zasahu bez odporu a s odporem vzduchu");
    figure.caption = parametersCaption(p) + ", " + captionItem("vs", vs.value(), "m/s");
    figure.x.title = "t [s]";
    figure.x.low = 0.0;
    figure.panels = {std::move(swing), std::move(drag)};
    return figure;
}

}  // namespace kyvadlo
