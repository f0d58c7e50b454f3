// The fit's picture as a description: the tracked points over the fitted
// curve, and the residuals of those fitted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "analysis/FitReport.h"
#include "physics/PhysicalConstants.h"
#include "plots/FitFigure.h"
#include "tests/support/TrackedFilm.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

FitReport fittedFilm() {
    const auto points =
        filmSwing(typicalParameters, 300, {30, 0.1, 2.0, modelDragOf(typicalParameters), 0.2, 11});
    const std::string csv = trackedAnglesCsv(points);
    std::size_t at = 0;
    FitRequest request;
    request.parameters = typicalParameters;
    const FitOutcome outcome = computeFitReport(
        [&](char* buffer, std::size_t size) {
            const std::size_t n = std::min(size, csv.size() - at);
            std::copy_n(csv.data() + at, n, buffer);
            at += n;
            return n;
        },
        request);
    EXPECT_TRUE(std::holds_alternative<FitReport>(outcome));
    return std::get<FitReport>(outcome);
}

TEST(FitFigure, PointsOverTheFittedCurveAndTheResidualsBelow) {
    const FitReport report = fittedFilm();
    const Figure figure = fitFigure(report, Language::english);
    ASSERT_EQ(figure.panels.size(), 2u);
    const Panel& swing = figure.panels[0];
    const Panel& residuals = figure.panels[1];

    // Every point read is shown: those fitted, then the rest after the
    // first swing's return.
    const std::size_t fitted = report.fit.last + 1 - report.fit.first;
    ASSERT_EQ(swing.points.size(), 2u);
    EXPECT_EQ(swing.points[0].points.size(), fitted);
    EXPECT_EQ(swing.points[1].points.size(), report.data.points.size() - fitted);
    EXPECT_EQ(swing.points[0].points[5].y, report.data.points[5].theta * degreesPerRadian);

    // The curve spans the points and rises to the fitted largest deflection.
    ASSERT_EQ(swing.curves.size(), 1u);
    const Curve& curve = swing.curves[0];
    EXPECT_EQ(curve.points.front().x, report.data.points.front().t);
    EXPECT_EQ(curve.points.back().x, report.data.points.back().t);
    double highest = 0.0;
    for (const DataPoint& p : curve.points) {
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(highest, *report.largestFitted * degreesPerRadian, 0.05);

    // A residual is the point less the curve: their RMS is the fit's.
    ASSERT_EQ(residuals.points.size(), 1u);
    ASSERT_EQ(residuals.points[0].points.size(), fitted);
    double squares = 0.0;
    for (const DataPoint& p : residuals.points[0].points) {
        squares += p.y * p.y;
    }
    EXPECT_NEAR(std::sqrt(squares / static_cast<double>(fitted)),
                report.fit.residualRms * degreesPerRadian, 1e-9);

    ASSERT_EQ(swing.marks.size(), 1u);
    EXPECT_EQ(swing.marks[0].at.x, report.fit.impactTime);
    EXPECT_NE(figure.caption.find("vs = ("), std::string::npos) << figure.caption;
}

}  // namespace
}  // namespace kyvadlo
