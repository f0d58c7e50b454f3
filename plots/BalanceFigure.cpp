/*
 * Builds the figure that shows the drag deflection as the crossing of two curves. Both sides of
 * the balance equation are sampled in plain doubles from the coefficients, while the crossing
 * itself comes from findDragDeflection on the same record, so the mark agrees with the dialogue's
 * search and not with the sampling. Angles are computed in radians and turned into degrees only as
 * points are stored.
 */
#include "plots/BalanceFigure.h"

#include <cmath>

#include "physics/Deflection.h"
#include "physics/PhysicalConstants.h"
#include "plots/CaptionText.h"
#include "texts/FigureTexts.h"

namespace kyvadlo {

namespace {

// The dialogue's graph's span, rad.
constexpr double firstAngle = 0.001;
constexpr double lastAngle = 3.0;

}  // namespace

Figure balanceFigure(const PendulumParameters& p, Real vs, const BalanceCoefficients& c,
                     Language language) {
    const double k1 = c.k1.value();
    const double k2 = c.k2.value();
    const double k3 = c.k3.value();
    const double b = c.b.value();
    const auto left = [&](double fi) { return k1 * std::sin(fi) - k2 * std::cos(fi); };
    const auto right = [&](double fi) { return k3 * std::exp(-2 * b * fi); };

    Curve leftSide{"k1\u00b7sin \u03c6 \u2212 k2\u00b7cos \u03c6", Ink::blue, Stroke::solid, {}};
    Curve rightSide{"k3\u00b7e^(\u22122b\u03c6)", Ink::vermilion, Stroke::dashed, {}};
    // Both ends are included: 601 points, 2.999/600 or about 0.005 rad apart.
    for (int i = 0; i <= balanceFigureSamples; ++i) {
        const double fi = firstAngle + (lastAngle - firstAngle) * i / balanceFigureSamples;
        leftSide.points.push_back({fi * degreesPerRadian, left(fi)});
        rightSide.points.push_back({fi * degreesPerRadian, right(fi)});
    }

    Panel panel;
    panel.y.title = figureText("figure.balance_sides", language);
    panel.lines.push_back({false, 0.0});
    panel.curves = {std::move(leftSide), std::move(rightSide)};

    const DragSearch root = findDragDeflection(c);
    const double fi = root.fi.value();
    Mark m;
    // At the root the two sides are equal to within the search's last step, so the left one alone
    // gives the height. The search accepts angles up to pi, so the mark can lie beyond the curves'
    // end at 171.9 degrees.
    m.at = {fi * degreesPerRadian, left(fi)};
    m.ink = Ink::black;
    m.shape = MarkShape::circle;
    m.text = "\u03c6 = " + fixedValue(fi * degreesPerRadian, 3) + "\u00b0";
    panel.marks.push_back(m);

    Figure figure;
    figure.title = figureText("figure.balance_title", language);
    figure.caption = parametersCaption(p) + ", " + captionItem("vs", vs.value(), "m/s") + "; " +
                     captionItem("k1", k1, "1/s\u00b2") + ", " +
                     captionItem("k2", k2, "1/s\u00b2") + ", " +
                     captionItem("k3", k3, "1/s\u00b2") + ", " + captionItem("b", b);
    figure.x.title = figureText("figure.balance_angle", language);
    figure.x.low = 0.0;
    figure.panels = {std::move(panel)};
    return figure;
}

}  // namespace kyvadlo
