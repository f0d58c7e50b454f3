// The swing fit against swings made by the program's own integration with a
// known bullet speed and drag, sampled as a camera would.

#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

#include "analysis/SwingFit.h"
#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"
#include "real/RunTimeError.h"
#include "tests/support/TrackedFilm.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

std::vector<AnglePoint> film(double vs, const Filming& f) {
    return filmSwing(typicalParameters, vs, f);
}

double modelDrag() {
    return modelDragOf(typicalParameters);
}

SwingFitResult fitted(const std::variant<SwingFitResult, FitFailure>& outcome) {
    if (const FitFailure* failure = std::get_if<FitFailure>(&outcome)) {
        ADD_FAILURE() << "the fit failed: problem " << static_cast<int>(failure->problem);
        return {};
    }
    return std::get<SwingFitResult>(outcome);
}

TEST(SwingFit, NoiseFreeSwingsGiveBackTheirSpeedImpactAndDrag) {
    struct Case {
        double fps;
        double impact;  // before the first frame when negative
        bool fitDrag;
        double dragFactor;  // the filmed drag over the model's
    };
    const Case cases[] = {
        {30, 0.1234, false, 1.0}, {240, 0.1234, false, 1.0}, {30, -0.021, false, 1.0},
        {30, 0.1234, true, 1.7},  {240, 0.0517, true, 1.7},  {240, 0.3, true, 0.0},
    };
    const double vs = 312.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, impact " << c.impact << ", fit drag "
                                        << c.fitDrag << ", drag x" << c.dragFactor);
        const double b = modelDrag() * c.dragFactor;
        const auto points = film(vs, {c.fps, c.impact, 4.0, b});
        SwingFitOptions options;
        options.fitDrag = c.fitDrag;
        const SwingFitResult fit = fitted(fitSwing(typicalParameters, points, options));
        EXPECT_NEAR(fit.vs / vs, 1.0, 1e-6);
        EXPECT_NEAR(fit.impactTime, c.impact, 1e-6);
        EXPECT_LT(fit.residualRms, 1e-8);
        EXPECT_DOUBLE_EQ(fit.bModel, modelDrag());
        if (c.fitDrag) {
            ASSERT_TRUE(fit.bFitted);
            EXPECT_NEAR(*fit.bFitted, b, 1e-4 * modelDrag());
        } else {
            EXPECT_FALSE(fit.bFitted);
        }
        // The default range is the first swing out and back: half a period
        // of this 1 m pendulum at 56 degrees, about 1.05 s after the impact.
        const double end = points[fit.last].t - c.impact;
        EXPECT_GT(end, 1.0);
        EXPECT_LT(end, 1.1 + 1 / c.fps);
        EXPECT_EQ(fit.first, 0u);
        EXPECT_EQ(fit.direction, 1.0);
    }
}

TEST(SwingFit, ASwingToTheOtherSideIsTurnedRound) {
    auto points = film(300, {60, 0.2, 3.0, modelDrag()});
    for (AnglePoint& point : points) {
        point.theta = -point.theta;
    }
    const SwingFitResult fit = fitted(fitSwing(typicalParameters, points, {}));
    EXPECT_EQ(fit.direction, -1.0);
    EXPECT_NEAR(fit.vs, 300, 300e-6);
    const std::vector<double> curve = fittedAngles(fit, {0.1, 0.5});
    EXPECT_EQ(curve[0], 0.0) << "at rest before the impact";
    EXPECT_NEAR(curve[1], points[30].theta, 1e-9) << "in the file's own sense";
}

TEST(SwingFit, AGivenRangeIsFittedAsGiven) {
    // Three swings, from the impact on: the drag shows over more of them.
    const double b = 2 * modelDrag();
    const auto points = film(300, {30, 0.1, 8.0, b});
    SwingFitOptions options;
    options.fitDrag = true;
    options.from = 0.05;
    options.to = 6.0;
    const SwingFitResult fit = fitted(fitSwing(typicalParameters, points, options));
    EXPECT_EQ(points[fit.first].t, 2 / 30.0);
    EXPECT_EQ(points[fit.last].t, 6.0);
    EXPECT_NEAR(fit.vs / 300, 1.0, 1e-6);
    EXPECT_NEAR(*fit.bFitted / b, 1.0, 1e-4);
}

TEST(SwingFit, TheUncertaintyCoversTheTrueSpeedAsOftenAsAStandardOneShould) {
    // With 0.2 degrees of noise on each angle the interval vs +- u holds the
    // true speed about 68 % of the time. Over 50 fixed seeds the count is
    // 34 +- 3.3: the bounds below are about three of those from it.
    const double vs = 300;
    for (const double fps : {30.0, 240.0}) {
        int covered = 0;
        const int seeds = 50;
        double sizes = 0.0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const auto points =
                film(vs, {fps, 0.11, 2.0, modelDrag(), 0.2, static_cast<unsigned>(seed)});
            const SwingFitResult fit = fitted(fitSwing(typicalParameters, points, {}));
            covered += std::fabs(fit.vs - vs) <= fit.uVs ? 1 : 0;
            sizes += fit.uVs;
            EXPECT_NEAR(fit.residualRms * degreesPerRadian, 0.2, 0.08);
        }
        SCOPED_TRACE(testing::Message() << fps << " fps, mean u " << sizes / seeds);
        EXPECT_GE(covered, 24);
        EXPECT_LE(covered, 44);
    }
}

TEST(SwingFit, TheLargestDeflectionOfTheCurveIsTheSwingCommandsOwn) {
    const auto points = film(300, {30, 0.1, 3.0, modelDrag()});
    const SwingFitResult fit = fitted(fitSwing(typicalParameters, points, {}));
    const auto own = findFirstSwing(swingModels(typicalParameters, 300.0).withDrag);
    ASSERT_TRUE(own);
    ASSERT_TRUE(fittedLargestDeflection(fit));
    EXPECT_NEAR(*fittedLargestDeflection(fit), own->theta, 1e-7);
}

TEST(SwingFit, TypeBOfTheBulletMassFollowsTheMomentum) {
    // With the drag fitted, omega0 does not depend on ms, and
    // vs = omega0*(ms+mk)*l/ms moves with ms by -omega0*l*mk/ms^2; r only
    // changes the model's drag, which the fit does not use then.
    const auto points = film(300, {60, 0.1, 3.0, modelDrag()});
    SwingFitOptions options;
    options.fitDrag = true;
    const SwingFitResult fit = fitted(fitSwing(typicalParameters, points, options));
    const PendulumParameters& p = typicalParameters;
    const double slope = fit.omega0 * p.l.value() * p.mk.value() / (p.ms.value() * p.ms.value());
    ParameterUncertainties u;
    u.ms = 1e-5;
    const std::optional<double> uB = fittedSpeedTypeB(p, points, options, u);
    ASSERT_TRUE(uB);
    EXPECT_NEAR(*uB / (slope * 1e-5), 1.0, 1e-4);
    u = {};
    u.r = 1e-3;
    EXPECT_NEAR(*fittedSpeedTypeB(p, points, options, u), 0.0, 1e-6);
    // Without the drag fitted, r moves the model's drag and so the speed.
    u.r = 1e-3;
    EXPECT_GT(*fittedSpeedTypeB(p, points, {}, u), 1e-3);
}

TEST(SwingFit, PointsThatCannotBeFittedSayWhy) {
    const auto swing = film(300, {30, 0.1, 2.0, modelDrag()});
    struct Case {
        const char* what;
        std::vector<AnglePoint> points;
        SwingFitOptions options;
        FitProblem problem;
        std::size_t point;
    };
    auto repeated = swing;
    repeated[17].t = repeated[16].t;
    auto backwards = swing;
    std::swap(backwards[20].t, backwards[21].t);
    const std::vector<AnglePoint> still(100, AnglePoint{0.0, 0.0});
    std::vector<AnglePoint> resting;
    for (int i = 0; i < 100; ++i) {
        resting.push_back({i / 30.0, 0.0});
    }
    const auto longFilm = film(300, {10, 0.1, 120.0, modelDrag()});
    const std::vector<Case> cases{
        {"seven points", {swing.begin(), swing.begin() + 7}, {}, FitProblem::tooFewPoints, 0},
        {"a range of seven", swing, {false, 0.0, 0.2}, FitProblem::tooFewPoints, 0},
        {"a time repeated", repeated, {}, FitProblem::timeNotIncreasing, 17},
        {"a time going back", backwards, {}, FitProblem::timeNotIncreasing, 21},
        {"all at one time", still, {}, FitProblem::timeNotIncreasing, 1},
        {"no swing", resting, {}, FitProblem::noSwing, 0},
        {"ends on the way up", swing, {false, {}, 0.4}, FitProblem::swingTooShort, 0},
        {"more than the integration follows",
         longFilm,
         {false, {}, 110.0},
         FitProblem::rangeTooLong,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto outcome = fitSwing(typicalParameters, c.points, c.options);
        ASSERT_TRUE(std::holds_alternative<FitFailure>(outcome));
        EXPECT_EQ(std::get<FitFailure>(outcome).problem, c.problem);
        EXPECT_EQ(std::get<FitFailure>(outcome).point, c.point);
    }
}

TEST(SwingFit, PointsNoSwingOfThisPendulumMakesAreNotFollowed) {
    // A square wave: no swing of any speed comes near it.
    std::vector<AnglePoint> points;
    for (int i = 0; i < 120; ++i) {
        points.push_back({i / 30.0, (i / 10) % 2 == 0 ? 0.5 : -0.5});
    }
    const auto outcome = fitSwing(typicalParameters, points, {});
    ASSERT_TRUE(std::holds_alternative<FitFailure>(outcome));
    EXPECT_EQ(std::get<FitFailure>(outcome).problem, FitProblem::notFollowed);
}

TEST(SwingFit, AFitThatWouldTakeLongerThanItsBudgetHasNotConverged) {
    // The first swing takes about 1e4 steps an evaluation: a budget of ten
    // evaluations is spent before the least squares settles.
    const auto points = film(300, {240, 0.1, 3.0, modelDrag()});
    SwingFitOptions options;
    options.stepBudget = 1e5;
    const auto outcome = fitSwing(typicalParameters, points, options);
    ASSERT_TRUE(std::holds_alternative<FitFailure>(outcome));
    EXPECT_EQ(std::get<FitFailure>(outcome).problem, FitProblem::noConvergence);
    options.stepBudget = SwingFitOptions{}.stepBudget;
    EXPECT_TRUE(
        std::holds_alternative<SwingFitResult>(fitSwing(typicalParameters, points, options)));
}

TEST(SwingFit, ParametersTheFormulasRefuseStopAsTheyDo) {
    const auto points = film(300, {30, 0.1, 2.0, modelDrag()});
    PendulumParameters p = typicalParameters;
    p.l = 0.0;
    try {
        (void)fitSwing(p, points, {});
        FAIL() << "no run-time error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, errc::divisionByZero);
    }
}

}  // namespace
}  // namespace kyvadlo
