// The swing's integration against the dialogue's own results: the energy
// formula without drag, the drag search with drag, the period of the swing
// without drag, and how it goes round the top.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "physics/PendulumParameters.h"
#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"
#include "real/RunTimeError.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

constexpr double g = 9.81;  // m/s^2

struct Example {
    const char* name;
    PendulumParameters p;  // kg, kg, m, m
    Real vs;               // m/s
};

// The worked examples of the deflection, both directions of the shot.
const Example examples[] = {
    {"typical", typicalParameters, 300},
    {"typical, shot the other way", typicalParameters, -300},
    {"heavy", {0.005, 2.0, 0.1, 1.5}, 400},
    {"strong drag", {0.05, 0.2, 0.3, 0.8}, 12},
    {"beyond 90 degrees", typicalParameters, 548},
    {"near the top", {0.01, 1.0, 0.01, 1.0}, 632},
    {"a few degrees", typicalParameters, 30},
};

double energyDeflection(const Example& e) {
    return angleFromCosine(deflectionCosine(e.p, e.vs)).value();
}

double sign(Real v) {
    return v.value() < 0 ? -1.0 : 1.0;
}

TEST(Swing, LargestDeflectionIsTheDialoguesOwnWithinAMicroradian) {
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        const SwingNumbers n = computeSwingNumbers(e.p, e.vs);
        ASSERT_TRUE(n.withoutDrag && n.withDrag);
        ASSERT_FALSE(n.withoutDrag->overTheTop || n.withDrag->overTheTop);
        // The pendulum swings the way the bullet flew.
        EXPECT_NEAR(n.withoutDrag->theta, sign(e.vs) * energyDeflection(e), 1e-6);
        EXPECT_NEAR(n.withDrag->theta, sign(e.vs) * n.balanceRoot, 1e-6);
        ASSERT_TRUE(n.difference);
        EXPECT_LT(std::fabs(*n.difference), 1e-6);
        // The search is the dialogue's: the same root it prints.
        BalanceCoefficients c;
        c.b = computeDragCoefficient(e.p);
        c = computeBalanceCoefficients(e.p, e.vs, c.b);
        EXPECT_EQ(n.balanceRoot, findDragDeflection(c).fi.value());
        // Drag makes the swing lower and sooner.
        EXPECT_LT(std::fabs(n.withDrag->theta), std::fabs(n.withoutDrag->theta));
        EXPECT_LT(n.withDrag->t, n.withoutDrag->t);
    }
}

// A swing far faster than the worked examples gets a finer step of its own
// and agrees as well; one beyond any experiment stops as an overflow.
TEST(Swing, FastSwingsGetAFinerStepAndStayAsExact) {
    const Example shortCord{"a cord of 0.1 mm", {0.01, 1.0, 0.05, 1e-4}, 1};
    const SwingModels cord = swingModels(shortCord.p, shortCord.vs);
    EXPECT_LT(cord.withoutDrag.step, swingStep / 10);
    const SwingNumbers n = computeSwingNumbers(shortCord.p, shortCord.vs);
    ASSERT_TRUE(n.withoutDrag && n.difference);
    EXPECT_NEAR(n.withoutDrag->theta, energyDeflection(shortCord), 1e-6);
    EXPECT_LT(std::fabs(*n.difference), 1e-6);

    // A light ball of 0.5 m radius stopped by the drag within a few ms.
    const PendulumParameters balloon{0.05, 0.01, 0.5, 2.0};
    const SwingModels fast = swingModels(balloon, 3000);
    EXPECT_EQ(fast.withoutDrag.step, swingStep);  // the drag's pace is not its own
    EXPECT_LT(fast.withDrag.step, 1e-6);
    const SwingNumbers stopped = computeSwingNumbers(balloon, 3000);
    ASSERT_TRUE(stopped.withDrag && stopped.difference);
    EXPECT_FALSE(stopped.withDrag->overTheTop);
    EXPECT_LT(std::fabs(*stopped.difference), 1e-6);
    EXPECT_TRUE(stopped.withoutDrag->overTheTop);

    try {
        swingModels({0.01, 1.0, 1e10, 1.0}, 300);
        ADD_FAILURE() << "a ball of 1e10 m followed";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, errc::floatingPointOverflow);
    }
}

// Without drag the rise to the largest deflection fm is a quarter of the
// period: K(sin(fm/2)) / sqrt(g/l), K the complete elliptic integral.
TEST(Swing, WithoutDragTheRiseTakesAQuarterOfTheExactPeriod) {
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        const double fm = energyDeflection(e);
        const double quarter = std::comp_ellint_1(std::sin(fm / 2)) / std::sqrt(g / e.p.l.value());
        const std::optional<FirstSwing> first = findFirstSwing(swingModels(e.p, e.vs).withoutDrag);
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->t, quarter, 1e-7);
    }
}

// Over the top, where the dialogue has no deflection without drag (and the
// search stops just short of pi with drag), the swing goes round.
TEST(Swing, OverTheTopItGoesRoundAndSaysSo) {
    EXPECT_THROW(energyDeflection({"", typicalParameters, 700}), RunTimeError);

    const SwingNumbers n = computeSwingNumbers(typicalParameters, 700);
    ASSERT_TRUE(n.withoutDrag && n.withDrag);
    EXPECT_TRUE(n.withoutDrag->overTheTop);
    EXPECT_TRUE(n.withDrag->overTheTop);
    EXPECT_EQ(n.withoutDrag->theta, piAsDouble);
    EXPECT_FALSE(n.difference);
    EXPECT_GT(n.withDrag->t, n.withoutDrag->t);

    // Just below the top without drag, just above it is over.
    const Real justBelow = 632.6;
    const Real justAbove = 632.7;
    EXPECT_FALSE(findFirstSwing(swingModels(typicalParameters, justBelow).withoutDrag)->overTheTop);
    EXPECT_TRUE(findFirstSwing(swingModels(typicalParameters, justAbove).withoutDrag)->overTheTop);

    // Without drag it keeps going round, at the speed it set off with each
    // time it passes the bottom again (energy kept to a few parts in 1e9).
    const SwingModel model = swingModels(typicalParameters, 700).withoutDrag;
    SwingIntegration swing(model);
    while (swing.state().theta < 4 * std::numbers::pi) {
        swing.step();
        ASSERT_LT(swing.time(), 100.0);
    }
    const SwingState s = swing.state();
    const double energy = s.omega * s.omega / 2 + model.gOverL * (1 - std::cos(s.theta));
    EXPECT_NEAR(energy, model.omega0 * model.omega0 / 2, 1e-8 * energy);
    EXPECT_GT(swing.highest(), 4 * std::numbers::pi);
    EXPECT_EQ(swing.lowest(), 0.0);
}

TEST(Swing, WithDragTheSwingDiesDownAndTheLargestAngleStays) {
    const SwingModel model = swingModels({0.05, 0.2, 0.3, 0.8}, 12).withDrag;
    SwingIntegration swing(model);
    swing.advanceTo(30.0);
    EXPECT_LT(std::fabs(swing.state().theta), 0.1);
    const std::optional<FirstSwing> first = findFirstSwing(model);
    ASSERT_TRUE(first);
    EXPECT_NEAR(swing.highest(), first->theta, 1e-6);
    // Back the other way it reaches less far, and never as far as the first swing.
    EXPECT_LT(swing.lowest(), -0.1);
    EXPECT_GT(swing.lowest(), -first->theta);
}

TEST(Swing, SamplesFollowTheGridAndInterpolateBetween) {
    const SwingModels models = swingModels(typicalParameters, 300);
    const std::vector<SwingSample> samples = sampleSwing(models, 0.001, 0.5);
    ASSERT_EQ(samples.size(), 501u);
    EXPECT_EQ(samples.front().t, 0.0);
    EXPECT_EQ(samples.front().thetaWithDrag, 0.0);
    EXPECT_DOUBLE_EQ(samples.back().t, 0.5);

    // Between grid points the interpolation agrees with a partial step.
    SwingIntegration swing(models.withDrag);
    swing.advanceTo(0.25);
    for (const double h : {0.0, 0.3e-4, 0.5e-4, 0.9e-4, 1e-4}) {
        const double t = swing.time() - swing.stepLength() + h;
        EXPECT_NEAR(swing.at(t).theta, swing.partialStep(h).theta, 1e-12) << h;
        EXPECT_NEAR(swing.at(t).omega, swing.partialStep(h).omega, 1e-8) << h;
    }
    // Sampling does not change the motion: a sample off the grid is the
    // same as from a pendulum that only stepped.
    const std::vector<SwingSample> odd = sampleSwing(models, 0.00037, 0.3);
    SwingIntegration again(models.withDrag);
    again.advanceTo(odd.back().t);
    EXPECT_EQ(odd.back().thetaWithDrag, again.at(odd.back().t).theta);
}

TEST(Swing, NoShotNoSwingAndTheDialoguesFaults) {
    const std::optional<FirstSwing> still =
        findFirstSwing(swingModels(typicalParameters, 0).withDrag);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->t, 0.0);
    EXPECT_EQ(still->theta, 0.0);

    try {
        swingModels({0.01, 1.0, 0.05, 0.0}, 300);
        ADD_FAILURE() << "no length accepted";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, errc::divisionByZero);
    }
    try {
        swingModels({0.0, 0.0, 0.05, 1.0}, 300);
        ADD_FAILURE() << "no mass accepted";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, errc::divisionByZero);
    }
}

}  // namespace
}  // namespace kyvadlo
