// The fit from a tracked file's bytes to the numbers the fit command and
// the page report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "analysis/AnalysisFailure.h"
#include "analysis/FitReport.h"
#include "physics/PhysicalConstants.h"
#include "tests/support/TrackedFilm.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

// The reader owns a copy of the text, so a temporary may be passed in. It keeps its place between
// calls and returns 0 once the text is used up: 10 bytes asked for in fours come as 4, 4, 2, 0.
ByteReader bytesOf(const std::string& text) {
    return [text, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
        const std::size_t n = std::min(size, text.size() - at);
        std::copy_n(text.data() + at, n, buffer);
        at += n;
        return n;
    };
}

FitRequest typicalRequest() {
    FitRequest request;
    request.parameters = typicalParameters;
    return request;
}

TEST(FitReport, ATrackedFileOfPositionsGivesBackTheSpeed) {
    const auto points =
        filmSwing(typicalParameters, 300, {30, 0.1, 3.0, modelDragOf(typicalParameters)});
    // The camera's origin 0.3 m left of and 1.2 m below the pivot, y up.
    FitRequest request = typicalRequest();
    // The same two numbers are given to trackedPositionsCsv below. They must agree, or the angles
    // would be taken about a point that is not the pivot.
    request.reading.geometry.pivotX = 0.3;
    request.reading.geometry.pivotY = 1.2;
    const FitOutcome outcome =
        computeFitReport(bytesOf(trackedPositionsCsv(points, 1.0, 0.3, 1.2)), request);
    ASSERT_TRUE(std::holds_alternative<FitReport>(outcome));
    const FitReport& r = std::get<FitReport>(outcome);
    EXPECT_TRUE(r.data.positions);
    EXPECT_EQ(r.data.points.size(), points.size());
    EXPECT_EQ(r.data.lines.front(), 3u);
    EXPECT_NEAR(r.fit.vs / 300, 1.0, 1e-6);
    // The request gives no uncertainties of the parameters, so that part is absent, not zero, and
    // the total is exactly the fit's own.
    EXPECT_FALSE(r.uParameters);
    EXPECT_EQ(r.uVs, r.uFit);
    // With the model's drag the fitted curve reaches the dialogue's
    // deflection with drag (the swing command's agreement, 1e-8 rad).
    ASSERT_TRUE(r.largestFitted && r.largestDialogue);
    EXPECT_NEAR(*r.largestFitted, *r.largestDialogue, 1e-7);
    EXPECT_NEAR(*r.largestDialogue * degreesPerRadian, 56.51410, 1e-5);
}

TEST(FitReport, TheParametersUncertaintiesAddToTheFitsOwn) {
    const auto points =
        filmSwing(typicalParameters, 300, {30, 0.1, 3.0, modelDragOf(typicalParameters), 0.2, 5});
    FitRequest request = typicalRequest();
    request.uncertainties.l = 0.002;
    request.uncertainties.ms = 1e-5;
    const FitOutcome outcome = computeFitReport(bytesOf(trackedAnglesCsv(points)), request);
    ASSERT_TRUE(std::holds_alternative<FitReport>(outcome));
    const FitReport& r = std::get<FitReport>(outcome);
    ASSERT_TRUE(r.uParameters);
    EXPECT_GT(*r.uParameters, 0.0);
    // The two parts add as the root of the sum of squares: 0.3 and 0.4 would give 0.5, not 0.7.
    EXPECT_NEAR(r.uVs, std::hypot(r.uFit, *r.uParameters), 1e-12);
    EXPECT_EQ(r.result.coverageFactor, 2.0);
    // The reported value need not equal the fitted one to the last digit, but must stay within a
    // tenth of the combined uncertainty.
    EXPECT_NEAR(r.result.standard.value.value, r.fit.vs, r.uVs / 10);
}

TEST(FitReport, EachKindOfProblemComesBackAsItsOwn) {
    const auto points =
        filmSwing(typicalParameters, 300, {30, 0.1, 3.0, modelDragOf(typicalParameters)});
    const std::string csv = trackedAnglesCsv(points);
    // The 11th point, on line 12 below the names, at the time of the 10th.
    auto repeatedPoints = points;
    repeatedPoints[10].t = repeatedPoints[9].t;
    const std::string repeated = trackedAnglesCsv(repeatedPoints);
    const FitOutcome time = computeFitReport(bytesOf(repeated), typicalRequest());
    ASSERT_TRUE(std::holds_alternative<FitPointsProblem>(time));
    EXPECT_EQ(std::get<FitPointsProblem>(time).problem, FitProblem::timeNotIncreasing);
    EXPECT_EQ(std::get<FitPointsProblem>(time).line, 12u);

    // The word stops the reading of the table. The position after it is made of good numbers, so
    // its refusal comes from a later step and has another type.
    EXPECT_TRUE(std::holds_alternative<TableProblem>(
        computeFitReport(bytesOf("t,angle\n0,zero\n"), typicalRequest())));
    EXPECT_TRUE(std::holds_alternative<TrackedProblem>(
        computeFitReport(bytesOf("t,x,y\n0,0,-2\n"), typicalRequest())));
    // Both rows are readable and their times increase, which leaves the count as the reason.
    const FitOutcome few = computeFitReport(bytesOf("t,angle\n0,0\n0.1,5\n"), typicalRequest());
    ASSERT_TRUE(std::holds_alternative<FitPointsProblem>(few));
    EXPECT_EQ(std::get<FitPointsProblem>(few).problem, FitProblem::tooFewPoints);

    // A zero length is not one of the outcomes but an exception. The data are the good ones from
    // above, so the parameter alone causes it.
    FitRequest noLength = typicalRequest();
    noLength.parameters.l = 0.0;
    try {
        (void)computeFitReport(bytesOf(csv), noLength);
        // Reached when nothing is thrown; an exception of another type leaves the test and fails
        // it too.
        FAIL() << "no failure";
    } catch (const AnalysisFailure& f) {
        EXPECT_EQ(f.code, errc::divisionByZero);
    }
}

}  // namespace
}  // namespace kyvadlo
