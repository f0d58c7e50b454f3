// The closed-form slopes of the measured speed against difference quotients
// of the speed itself, against the closed forms without drag, and at the
// edges of the measured values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisFailure.h"
#include "analysis/SpeedSlopes.h"
#include "analysis/Uncertainty.h"
#include "physics/BulletSpeed.h"
#include "physics/Coefficients.h"
#include "physics/PhysicalConstants.h"
#include "real/RunTimeError.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

// A strong drag (b about 0.1) on a long cord, beside the typical run's
// weak one (b about 0.0024).
constexpr PendulumParameters strongDrag{0.005, 0.2, 0.1, 2.0};

// The speed by the physics for the inputs ms, mk, r, l and the measured
// value, for difference quotients; nullopt where the computation stops.
MeasurementFunction speedOf(Measured measured, bool drag) {
    return [measured, drag](const std::vector<double>& x) -> std::optional<double> {
        try {
            const PendulumParameters p{Real::checked(x[0]), Real::checked(x[1]),
                                       Real::checked(x[2]), Real::checked(x[3])};
            const Real value = Real::checked(x[4]);
            const Real f = measured == Measured::angle ? radiansFromDegrees(value)
                           : measured == Measured::x   ? angleFromX(p, value)
                                                       : angleFromY(p, value);
            const Real b = computeDragCoefficient(p);
            return (drag ? speedWithDrag(p, b, f) : speedWithoutDrag(p, f)).value();
        } catch (const RunTimeError&) {
            return std::nullopt;
        }
    };
}

std::vector<double> inputsOf(const PendulumParameters& p, double value) {
    return {p.ms.value(), p.mk.value(), p.r.value(), p.l.value(), value};
}

const char* const inputNames[] = {"ms", "mk", "r", "l", "measured"};

struct Case {
    const char* name;
    PendulumParameters p;
    Measured measured;
    double value;
};

// Each slope against the difference quotient of partialDerivative, within
// `tolerance` of the larger of the slope and v/x, the speed's own scale of
// change by the input x: the quotient's rounding is about 1e-10 of that.
void expectQuotientsAgree(const Case& c, double tolerance) {
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (drag ? ", with drag" : ", without drag"));
        const MeasurementFunction speed = speedOf(c.measured, drag);
        const std::vector<double> x = inputsOf(c.p, c.value);
        const double v = speed(x).value();
        const SpeedSlopes slopes = speedSlopes(c.p, c.measured, c.value, drag);
        for (std::size_t i = 0; i < SpeedInput::count; ++i) {
            SCOPED_TRACE(inputNames[i]);
            const std::optional<double> quotient = partialDerivative(speed, x, i);
            ASSERT_TRUE(quotient);
            ASSERT_TRUE(slopes[i]);
            const double scale = std::max(std::fabs(*slopes[i]), std::fabs(v / x[i]));
            EXPECT_NEAR(*slopes[i], *quotient, tolerance * scale);
        }
    }
}

TEST(SpeedSlopes, AgreeWithTheDifferenceQuotientsOfTheSpeed) {
    const PendulumParameters t = typicalParameters;
    const Case inside[] = {
        {"angle 5", t, Measured::angle, 5.0},
        {"angle 56.61", t, Measured::angle, 56.61},
        {"angle 90", t, Measured::angle, 90.0},
        {"angle 150", t, Measured::angle, 150.0},
        {"angle 179.5", t, Measured::angle, 179.5},
        {"angle 56.61, strong drag", strongDrag, Measured::angle, 56.61},
        {"angle 150, strong drag", strongDrag, Measured::angle, 150.0},
        {"x 0.05", t, Measured::x, 0.05},
        {"x 0.83", t, Measured::x, 0.83},
        {"x -0.6", t, Measured::x, -0.6},
        {"x 1.66, strong drag", strongDrag, Measured::x, 1.66},
        {"y 0.45", t, Measured::y, 0.45},
        {"y 1", t, Measured::y, 1.0},
        {"y 1.9", t, Measured::y, 1.9},
        {"y 0.9, strong drag", strongDrag, Measured::y, 0.9},
        {"y 3.8, strong drag", strongDrag, Measured::y, 3.8},
        // Near the edges: x near the length, y near the bottom and the top.
        {"x 0.99", t, Measured::x, 0.99},
        {"x 1.98, strong drag", strongDrag, Measured::x, 1.98},
        {"y 0.01", t, Measured::y, 0.01},
        {"y 1.999", t, Measured::y, 1.999},
        {"y 3.998, strong drag", strongDrag, Measured::y, 3.998},
    };
    for (const Case& c : inside) {
        expectQuotientsAgree(c, 1e-7);
    }
}

// Without drag v = K*sqrt(19.62*l*(1 - cos f)), K = (ms+mk)/ms, whose
// derivatives are written out by hand here: the slopes are those to the
// rounding, where a difference quotient gets only about 1e-10.
TEST(SpeedSlopes, ExactWithoutDrag) {
    const double ms = 0.01, mk = 1, l = 1, K = (ms + mk) / ms, g2 = 19.62;
    const double perDegree = 3.14159265358979 / 180;
    struct Exact {
        Measured measured;
        double value;
        double byL;
        double byValue;
        double root;  // sqrt(19.62*l*(1 - cos f))
    };
    std::vector<Exact> cases;
    for (const double degrees : {1.0, 56.61, 120.0, 179.0}) {
        const double f = degrees * perDegree;
        const double root = std::sqrt(g2 * l * 2) * std::sin(f / 2);
        cases.push_back({Measured::angle, degrees, K * root / (2 * l),
                         K * std::sqrt(g2 * l / 2) * std::cos(f / 2) * perDegree, root});
    }
    for (const double x : {0.02, 0.83, -0.5, 0.97}) {
        // 19.62*l*(1 - cos f) = 19.62*(l - w) with w = sqrt(l^2 - x^2), and
        // l - w = x^2/(l + w).
        const double w = std::sqrt(l * l - x * x);
        const double root = std::sqrt(g2 * x * x / (l + w));
        const double byL = -K * g2 * x * x / ((l + w) * w) / (2 * root);
        cases.push_back({Measured::x, x, byL, K * g2 * x / w / (2 * root), root});
    }
    for (const double y : {0.001, 0.45, 1.5, 2.0}) {
        // 19.62*l*(1 - cos f) = 19.62*y: no l in it.
        const double root = std::sqrt(g2 * y);
        cases.push_back({Measured::y, y, 0.0, K * g2 / (2 * root), root});
    }
    for (const Exact& e : cases) {
        SCOPED_TRACE(std::string(measuredName(e.measured)) + " " + std::to_string(e.value));
        const SpeedSlopes s = speedSlopes(typicalParameters, e.measured, e.value, false);
        const double expected[] = {-mk / (ms * ms) * e.root, e.root / ms, 0.0, e.byL, e.byValue};
        for (std::size_t i = 0; i < SpeedInput::count; ++i) {
            SCOPED_TRACE(inputNames[i]);
            ASSERT_TRUE(s[i]);
            EXPECT_NEAR(*s[i], expected[i], 1e-13 * std::fabs(expected[i]));
        }
    }
    EXPECT_EQ(*speedSlopes(typicalParameters, Measured::y, 0.45, false)[SpeedInput::l], 0.0)
        << "from a height the speed without drag does not depend on the length";
}

// At the top (y = 2l) the height cannot grow, and the quotient is one-sided,
// off by about sqrt(h) where the drag's e^(2bf) meets f's root there; the
// slope is the limit from below.
TEST(SpeedSlopes, AtTheTopOneSided) {
    for (const PendulumParameters& p : {typicalParameters, strongDrag}) {
        const double top = 2 * p.l.value();
        for (const bool drag : {false, true}) {
            SCOPED_TRACE(std::string("l ") + std::to_string(p.l.value()) +
                         (drag ? " with drag" : " without drag"));
            const MeasurementFunction speed = speedOf(Measured::y, drag);
            const std::vector<double> x = inputsOf(p, top);
            const double v = speed(x).value();
            const SpeedSlopes slopes = speedSlopes(p, Measured::y, top, drag);
            for (const std::size_t i : {SpeedInput::l, SpeedInput::measured}) {
                SCOPED_TRACE(inputNames[i]);
                ASSERT_TRUE(slopes[i]);
                EXPECT_NEAR(*slopes[i], partialDerivative(speed, x, i).value(), 1e-3 * v / top);
                const double below =
                    speedSlopes(p, Measured::y, top * (1 - 1e-12), drag)[i].value();
                EXPECT_NEAR(*slopes[i], below, 1e-5 * v / top) << "the limit from below";
            }
        }
    }
}

// Where the speed has no derivative by an input, that slope is missing and
// the others hold: a zero deflection (|f| or sqrt(y)), x at the length
// (an infinite slope), no length (sqrt(l)).
TEST(SpeedSlopes, NoneWhereTheSpeedHasNoDerivative) {
    const PendulumParameters t = typicalParameters;
    const PendulumParameters noLength{0.01, 1.0, 0.05, 0.0};
    struct Edge {
        const char* name;
        PendulumParameters p;
        Measured measured;
        double value;
        std::vector<std::size_t> none;
        bool zeroSpeed;
    };
    const Edge edges[] = {
        {"angle 0", t, Measured::angle, 0.0, {SpeedInput::measured}, true},
        {"x 0", t, Measured::x, 0.0, {SpeedInput::measured}, true},
        {"y 0", t, Measured::y, 0.0, {SpeedInput::measured}, true},
        {"x at the length", t, Measured::x, 1.0, {SpeedInput::l, SpeedInput::measured}, false},
        {"x at minus the length",
         t,
         Measured::x,
         -1.0,
         {SpeedInput::l, SpeedInput::measured},
         false},
        {"no length", noLength, Measured::angle, 56.61, {SpeedInput::l}, true},
    };
    for (const Edge& e : edges) {
        for (const bool drag : {false, true}) {
            SCOPED_TRACE(std::string(e.name) + (drag ? ", with drag" : ", without drag"));
            const MeasurementFunction speed = speedOf(e.measured, drag);
            const std::vector<double> x = inputsOf(e.p, e.value);
            const SpeedSlopes slopes = speedSlopes(e.p, e.measured, e.value, drag);
            for (std::size_t i = 0; i < SpeedInput::count; ++i) {
                SCOPED_TRACE(inputNames[i]);
                const bool none = std::find(e.none.begin(), e.none.end(), i) != e.none.end();
                EXPECT_EQ(slopes[i].has_value(), !none);
                if (!slopes[i]) {
                    continue;
                }
                if (e.zeroSpeed) {
                    EXPECT_EQ(*slopes[i], 0.0) << "the speed stays 0";
                } else {
                    EXPECT_NEAR(*slopes[i], partialDerivative(speed, x, i).value(),
                                1e-7 * std::fabs(*slopes[i]));
                }
            }
        }
    }
}

// The report fails with the type B step's 207 where the slope of an input
// with an uncertainty is missing, and holds without that input's.
TEST(SpeedSlopes, TheReportFailsOnlyForAnUncertaintyWithNoSlope) {
    const std::vector<Real> atLength{1.0};
    InputUncertainties byX;
    byX.measured = 0.001;
    try {
        (void)computeSpeedReport(typicalParameters, Measured::x, atLength, byX);
        ADD_FAILURE() << "no slope by x at the length";
    } catch (const AnalysisFailure& failure) {
        EXPECT_EQ(failure.code, errc::invalidFloatingPointOperation);
        EXPECT_EQ(failure.where, ComputationStep::typeBSlope);
    }
    InputUncertainties byMs;
    byMs.ms = 0.0001;
    const SpeedReport report = computeSpeedReport(typicalParameters, Measured::x, atLength, byMs);
    const double slope = *speedSlopes(typicalParameters, Measured::x, 1.0, true)[SpeedInput::ms];
    ASSERT_TRUE(report.withDrag.uB);
    EXPECT_DOUBLE_EQ(*report.withDrag.uB, std::fabs(slope) * 0.0001);
    EXPECT_FALSE(report.withDrag.shares[SpeedInput::measured]);
}

}  // namespace
}  // namespace kyvadlo
