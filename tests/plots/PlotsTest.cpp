// The report pictures as descriptions: their data against the physics, their
// marks, their panels and words.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "analysis/SpeedReport.h"
#include "analysis/TableReport.h"
#include "figure/FigureLayout.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"
#include "plots/BalanceFigure.h"
#include "plots/SpeedFigure.h"
#include "plots/SwingFigure.h"
#include "plots/TableFigure.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

// Each test builds a Figure, a plain description with panels, curves, marks and captions, and
// compares it with numbers worked out apart from it by the physics and analysis functions. No
// pixels are read. Where the axis ranges or ticks matter, the Figure also goes through
// layOutFigure, because those are read from the resulting Scene. Panels and curves are found by
// index, so their order is part of what is checked: without drag comes before with drag
// throughout.
const PendulumParameters typical = typicalParameters;

// theta at t, degrees, by a separate integration of the same pendulum.
double thetaAt(const SwingModel& model, double t) {
    SwingIntegration swing(model);
    // advanceTo moves in whole steps of the model and can end past t; at(t) then interpolates back
    // within the last step. Each call starts a new swing from rest position, so calls may come in
    // any order of t.
    swing.advanceTo(t);
    return swing.at(t).theta * degreesPerRadian;
}

TEST(SwingFigure, ItsCurvesAreBothPendulumsAndTheirDifference) {
    const Figure f = swingFigure(typical, 300, std::nullopt, Language::english);
    const SwingModels models = swingModels(typical, 300);
    ASSERT_EQ(f.panels.size(), 2u);
    const Panel& swing = f.panels[0];
    ASSERT_EQ(swing.curves.size(), 2u);
    const Curve& without = swing.curves[0];
    const Curve& with = swing.curves[1];
    EXPECT_EQ(without.stroke, Stroke::solid);
    EXPECT_EQ(with.stroke, Stroke::dashed);
    EXPECT_EQ(with.label, "with air drag");
    // The sample count is a number of intervals, so both ends of the time span give one point
    // more.
    ASSERT_EQ(with.points.size(), static_cast<std::size_t>(swingFigureSamples) + 1);
    const Curve& difference = f.panels[1].curves.at(0);
    // Every probe integrates again from t = 0, hence the stride of 97 points instead of a check of
    // each one.
    for (std::size_t i = 0; i < with.points.size(); i += 97) {
        const double t = with.points[i].x;
        EXPECT_NEAR(without.points[i].y, thetaAt(models.withoutDrag, t), 1e-9) << t;
        EXPECT_NEAR(with.points[i].y, thetaAt(models.withDrag, t), 1e-9) << t;
        // All three curves share one time grid, so the same index means the same moment. The sign
        // is with drag minus without: negative where drag holds the pendulum lower on the way up.
        EXPECT_DOUBLE_EQ(difference.points[i].y, with.points[i].y - without.points[i].y);
    }
    // The drag's effect shows: a tenth of a degree by the end of the first
    // swing, where both curves reach 56.5 degrees.
    EXPECT_LT(difference.points.back().y, -0.09);
    EXPECT_GT(difference.points.back().y, -0.12);
}

TEST(SwingFigure, TheLargestDeflectionsAreMarkedWithTheirValues) {
    const Figure f = swingFigure(typical, 300, std::nullopt, Language::english);
    const SwingModels models = swingModels(typical, 300);
    const FirstSwing without = *findFirstSwing(models.withoutDrag);
    const FirstSwing with = *findFirstSwing(models.withDrag);
    const auto& marks = f.panels[0].marks;
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_DOUBLE_EQ(marks[0].at.x, without.t);
    EXPECT_DOUBLE_EQ(marks[0].at.y, without.theta * degreesPerRadian);
    // Three decimals are needed to tell the two marks apart: 56.514 - 56.611 is only -0.097
    // degrees.
    EXPECT_EQ(marks[0].text, "56.611\u00b0");
    EXPECT_EQ(marks[1].text, "56.514\u00b0");
    // The picture ends a tenth past the later one.
    EXPECT_NEAR(f.panels[0].curves[0].points.back().x, 1.1 * std::max(without.t, with.t), 1e-12);
    // The caption joins symbol, number and unit with no-break spaces; ordinary spaces there would
    // not match.
    EXPECT_NE(f.caption.find("vs\u00a0=\u00a0300\u00a0m/s"), std::string::npos) << f.caption;
}

TEST(SwingFigure, UntilShowsSeveralPeriodsAndOverTheTopIsSaid) {
    // A given end time replaces the default span, which is derived from the first swing.
    const Figure longer = swingFigure(typical, 300, 8.0, Language::czech);
    EXPECT_DOUBLE_EQ(longer.panels[0].curves[0].points.back().x, 8.0);
    EXPECT_EQ(longer.panels[0].curves[1].label, "s odporem vzduchu");
    // Three full periods of about 2.1 s: the curve crosses zero downwards
    // at least three times.
    int downwards = 0;
    const auto& points = longer.panels[0].curves[0].points;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The comparison adds 1 or 0. Strict on one side only, it counts a sample lying exactly on
        // zero once: 3, 0, -2 gives one crossing, at the pair 3, 0. The start at zero is not
        // counted.
        downwards += points[i - 1].y > 0 && points[i].y <= 0;
    }
    EXPECT_GE(downwards, 3);

    const Figure over = swingFigure(typical, 1000, std::nullopt, Language::english);
    ASSERT_FALSE(over.panels[0].marks.empty());
    EXPECT_EQ(over.panels[0].marks[0].text, "over the top");
    EXPECT_NEAR(std::fabs(over.panels[0].marks[0].at.y), 180.0, 1e-6);
}

// b has to come first, since the balance coefficients are computed from it; the returned set then
// replaces the whole of c.
BalanceCoefficients coefficientsFor(const PendulumParameters& p, Real vs) {
    BalanceCoefficients c;
    c.b = computeDragCoefficient(p);
    return computeBalanceCoefficients(p, vs, c.b);
}

TEST(BalanceFigure, BothSidesAndTheRootAreInViewForEveryCase) {
    // The typical run, and the two whose dialogue graph shows no crossing.
    const struct {
        PendulumParameters p;
        Real vs;
    } cases[] = {{typical, 300}, {{0.01, 1, 0.05, 2}, 300}, {{0.002, 0.5, 0.04, 0.5}, 150}};
    for (const auto& c : cases) {
        const BalanceCoefficients k = coefficientsFor(c.p, c.vs);
        const Figure f = balanceFigure(c.p, c.vs, k, Language::english);
        // The search works in radians while the figure's horizontal axis is in degrees, so the
        // root is converted wherever the two meet.
        const double root = findDragDeflection(k).fi.value();
        ASSERT_EQ(f.panels.size(), 1u);
        const Panel& panel = f.panels[0];
        ASSERT_EQ(panel.curves.size(), 2u);
        ASSERT_EQ(panel.marks.size(), 1u);
        const Mark& m = panel.marks[0];
        EXPECT_NEAR(m.at.x, root * degreesPerRadian, 1e-9);
        // The two sides of the balance, k1*sin(fi) - k2*cos(fi) = k3*exp(-2*b*fi), evaluated at
        // the root in radians.
        const double left = k.k1.value() * std::sin(root) - k.k2.value() * std::cos(root);
        const double right = k.k3.value() * std::exp(-2 * k.b.value() * root);
        // The mark sits on the crossing, to the search's last step.
        EXPECT_NEAR(m.at.y, left, 1e-4 * (std::fabs(k.k2.value()) + std::fabs(k.k1.value())));
        EXPECT_NEAR(left, right, 1e-4 * (std::fabs(k.k2.value()) + std::fabs(k.k3.value())));
        const Scene scene = layOutFigure(f, 1600, 1000);
        const ScenePanel& frame = scene.panels.at(0);
        EXPECT_GT(right, frame.y.low);
        EXPECT_LT(right, frame.y.high);
        EXPECT_GT(root * degreesPerRadian, frame.x.low);
        EXPECT_LT(root * degreesPerRadian, frame.x.high);
        // The whole of both curves is in view: nothing cut at the frame.
        for (const Curve& curve : panel.curves) {
            for (const DataPoint& d : curve.points) {
                // ASSERT ends the test at the first point outside the frame instead of reporting
                // each one along the curve.
                ASSERT_GE(d.y, frame.y.low);
                ASSERT_LE(d.y, frame.y.high);
            }
        }
        EXPECT_EQ(m.text.find("\u03c6 = "), 0u);
    }
}

TEST(BalanceFigure, TheHorizontalAxisIsTheDeflectionInDegreesOverTheDialoguesSpan) {
    const BalanceCoefficients k = coefficientsFor(typical, 300);
    const Figure f = balanceFigure(typical, 300, k, Language::english);
    const Curve& left = f.panels[0].curves[0];
    EXPECT_NEAR(left.points.front().x, 0.001 * degreesPerRadian, 1e-12);
    // 3 rad is 171.9 degrees and 0.001 rad is 0.06, so the layout has to widen the axis outwards
    // to reach the 0 and 180 checked below.
    EXPECT_NEAR(left.points.back().x, 3.0 * degreesPerRadian, 1e-12);
    EXPECT_EQ(f.panels[0].marks[0].text, "\u03c6 = 56.514\u00b0");
    const Scene scene = layOutFigure(f, 1600, 1000);
    EXPECT_EQ(scene.panels[0].x.low, 0.0);
    EXPECT_EQ(scene.panels[0].x.high, 180.0);
}

TEST(TableFigure, DeflectionsCorrectionAndTheSpeedsOverTheTop) {
    const SpeedRange range{100, 700, 50};
    // 100 to 700 in steps of 50 makes 13 rows.
    const TableReport report = computeTableReport(typical, range, *rowCount(range));
    const Figure f = tableFigure(report, Language::english);
    ASSERT_EQ(f.panels.size(), 2u);
    const Panel& deflection = f.panels[0];
    ASSERT_EQ(deflection.curves.size(), 2u);
    EXPECT_EQ(deflection.curves[1].stroke, Stroke::dashed);
    std::size_t over = 0;
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
        // Rows, curve points and corrections run in parallel: a speed over the top keeps its place
        // in the curve, so one index serves all of them.
        const TableRow& row = report.rows[i];
        const DataPoint& without = deflection.curves[0].points[i];
        const DataPoint& correction = f.panels[1].curves[0].points[i];
        EXPECT_EQ(without.x, row.vs.value());
        if (row.overTheTop) {
            // NaN stands for a missing deflection. It compares unequal even to itself, so only
            // isnan can detect it.
            EXPECT_TRUE(std::isnan(without.y));
            ++over;
            // The deflections and the correction are optional values, read only for rows that stay
            // below the top.
            continue;
        }
        EXPECT_EQ(without.y, row.withoutDrag->value());
        EXPECT_EQ(deflection.curves[1].points[i].y, row.withDrag->value());
        EXPECT_EQ(correction.y, *row.correctionPercent);
    }
    // 650 and 700 m/s carry the pendulum over the top: marked at the top.
    ASSERT_EQ(over, 2u);
    ASSERT_EQ(deflection.points.size(), 1u);
    EXPECT_EQ(deflection.points[0].label, "over the top");
    EXPECT_EQ(deflection.points[0].points.size(), 2u);
    EXPECT_EQ(deflection.points[0].points[0].y, 180.0);
    EXPECT_EQ(f.x.title, "vs [m/s]");
}

TEST(SpeedFigure, EachMeasurementTheMeanAndItsBandForBothModels) {
    InputUncertainties u;
    // Only the uncertainty of the measured angle is set; the other inputs keep their defaults.
    u.measured = 0.1;
    const std::vector<Real> angles{56.5, 56.7, 56.6};
    const SpeedReport report = computeSpeedReport(typical, Measured::angle, angles, u);
    const Figure f = speedFigure(report, Language::english);
    ASSERT_EQ(f.panels.size(), 2u);
    for (const bool drag : {false, true}) {
        const Panel& panel = f.panels[drag ? 1 : 0];
        const SpeedStatistics& stats = drag ? report.withDrag : report.withoutDrag;
        ASSERT_EQ(panel.points.size(), 1u);
        const PointSeries& points = panel.points[0];
        ASSERT_EQ(points.points.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            // Measurements are numbered from 1 along the axis, while the report's index starts at
            // 0.
            EXPECT_EQ(points.points[i].x, static_cast<double>(i + 1));
            const SpeedMeasurement& m = report.measurements[i];
            EXPECT_EQ(points.points[i].y, (drag ? m.withDrag : m.withoutDrag).value());
        }
        ASSERT_EQ(panel.bands.size(), 1u);
        // uCombined is optional and must hold a value before the band's edges can be compared with
        // it.
        ASSERT_TRUE(stats.uCombined);
        // One end of the lower edge and the opposite end of the upper edge are compared, each one
        // combined uncertainty from the mean.
        EXPECT_DOUBLE_EQ(panel.bands[0].low[0], stats.mean - *stats.uCombined);
        EXPECT_DOUBLE_EQ(panel.bands[0].high[1], stats.mean + *stats.uCombined);
        EXPECT_EQ(panel.curves.at(0).points[0].y, stats.mean);
    }
    EXPECT_EQ(f.panels[0].bands[0].label, "mean \u00b1 combined uncertainty");
    // The measurements are numbered: whole ticks only.
    const Scene scene = layOutFigure(f, 800, 500);
    EXPECT_EQ(scene.panels[0].x.step, 1.0);

    // One value: no uncertainty, no band.
    const SpeedReport single = computeSpeedReport(typical, Measured::angle, {56.6}, {});
    const Figure one = speedFigure(single, Language::english);
    EXPECT_TRUE(one.panels[0].bands.empty());
    EXPECT_EQ(one.panels[0].points[0].points.size(), 1u);
}

}  // namespace
}  // namespace kyvadlo
