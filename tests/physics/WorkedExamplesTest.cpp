// The worked examples of the drag coefficient, the deflection from a bullet
// speed and the bullet speed from a deflection, compared as the screen shows
// them, and the arithmetic faults that stop each computation.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics/BulletSpeed.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "physics/PendulumParameters.h"
#include "real/RunTimeError.h"
#include "text/NumberText.h"

namespace kyvadlo {
namespace {

// ms, mk (kg), r, l (m) of the examples.
const PendulumParameters typical{0.01, 1.0, 0.05, 1.0};
const PendulumParameters heavy{0.005, 2.0, 0.1, 1.5};
const PendulumParameters strongDrag{0.05, 0.2, 0.3, 0.8};
// Differs from typical only in r, a fifth as large. The drag coefficient goes with the square of
// r, so b falls 25-fold, from 0.00243 to 0.00010.
const PendulumParameters thinBall{0.01, 1.0, 0.01, 1.0};

// Comparing texts instead of numbers allows exactly the differences that the fifth decimal hides.
std::vector<std::string> fixed(std::initializer_list<Real> values) {
    std::vector<std::string> texts;
    for (const Real v : values) {
        texts.push_back(formatRealFixed(v));
    }
    return texts;
}

// alpha is in radians. The order x, y, degrees has to match the expected vectors, which are
// compared element by element.
std::vector<std::string> positionTexts(Real alpha, Real l) {
    const BallPosition at = ballPositionAt(alpha, l);
    return fixed({at.x, at.y, at.degrees});
}

// --- Drag and balance coefficients

TEST(Coefficients, PrintedAsInTheExamples) {
    struct Case {
        const char* name;
        PendulumParameters p;
        // Of the four coefficients only k3 depends on the speed: the three rows with the typical
        // data share k1, k2 and b, while k3 runs from -k2 at rest to a positive value at 548 m/s.
        Real vs;                           // m/s
        // In the order k1, k2, k3, b, as the loop below lists them. Within the rounding k1 =
        // 2*b*k2: for the strong drag 2 * 0.28229 * 18.59712 gives about 10.4996.
        std::vector<std::string> k1k2k3b;  // as printed
    };
    const Case cases[] = {
        {"typical", typical, 300, {"0.09520", "19.61954", "-10.79687", "0.00243"}},
        {"heavy", heavy, 400, {"0.19179", "13.07719", "-12.63496", "0.00733"}},
        {"strong drag", strongDrag, 12, {"10.49960", "18.59712", "-9.59712", "0.28229"}},
        {"fast bullet", typical, 548, {"0.09520", "19.61954", "9.81914", "0.00243"}},
        {"thin ball", thinBall, 632, {"0.00381", "19.62000", "19.53538", "0.00010"}},
        {"at rest", typical, 0, {"0.09520", "19.61954", "-19.61954", "0.00243"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceCoefficients k;
        // b has to come first because the other coefficients are built on it. The next call
        // replaces k as a whole, so its result must carry b along for the comparison.
        k.b = computeDragCoefficient(c.p);
        k = computeBalanceCoefficients(c.p, c.vs, k.b);
        EXPECT_EQ(fixed({k.k1, k.k2, k.k3, k.b}), c.k1k2k3b);
    }
}

TEST(Coefficients, TypicalDataToTwelveDigits) {
    BalanceCoefficients k;
    k.b = computeDragCoefficient(typical);
    k = computeBalanceCoefficients(typical, 300, k.b);
    // Five decimals show only three significant digits of b; this bound holds it to twelve.
    EXPECT_NEAR(k.b.value(), 0.00242618046515, 1e-14);
    EXPECT_NEAR(k.k2.value(), 19.6195380500, 1e-10);
    EXPECT_NEAR(k.k1.value(), 0.0952010799, 1e-10);
    EXPECT_NEAR(k.k3.value(), -10.7968736053, 1e-10);
}

TEST(Coefficients, WithoutDragTheEquationLosesItsSineTerm) {
    // A ball of radius 0 has b = 0, which makes k1 = 2*b*k2 vanish as well. At l = 2 k2 is 19.62 /
    // 2 = 9.81, and at rest k3 is just -k2. Without drag there is no correction left to round,
    // hence the exact comparisons.
    const PendulumParameters p{0.01, 1.0, 0.0, 2.0};
    BalanceCoefficients k;
    k.b = computeDragCoefficient(p);
    k = computeBalanceCoefficients(p, 0, k.b);
    EXPECT_EQ(k.b.value(), 0.0);
    EXPECT_EQ(k.k1.value(), 0.0);
    EXPECT_EQ(k.k2.value(), 19.62 / 2.0);
    EXPECT_EQ(k.k3.value(), -k.k2.value());
}

// --- Deflection from the bullet speed

struct DeflectionExample {
    const char* name;
    PendulumParameters p;
    // The sign does not matter: -300 has to give the same texts, angle and number of probes as
    // 300.
    Real vs;                               // m/s
    std::vector<std::string> withoutDrag;  // x, y, degrees as printed
    std::vector<std::string> withDrag;     // x, y, degrees as printed
    // Nine digits, one before the point and eight after it. The probe count is derived from them,
    // so the two fields can only be changed together.
    double fi;                             // rad, the result of the search
    int probes;
};

// The lines without drag come from the full-range inverse cosine, so the
// deflections beyond 90 degrees show as such; the search refuses probes
// past the top and so finds the first root also for the thin ball.
const DeflectionExample deflectionExamples[] = {
    {"typical",
     typical,
     300,
     {"0.83495", "0.44968", "56.61083"},
     {"0.83402", "0.44827", "56.51410"},
     0.98635717,
     55},
    {"negative speed as its size",
     typical,
     -300,
     {"0.83495", "0.44968", "56.61083"},
     {"0.83402", "0.44827", "56.51410"},
     0.98635717,
     55},
    {"heavy",
     heavy,
     400,
     {"0.38674", "0.05071", "14.94133"},
     {"0.38626", "0.05059", "14.92223"},
     0.26044210,
     28},
    {"strong drag",
     strongDrag,
     12,
     {"0.61930", "0.29358", "50.72616"},
     {"0.55106", "0.22006", "43.53706"},
     0.75986498,
     65},
    {"beyond 90 degrees",
     typical,
     548,
     {"0.86577", "1.50044", "120.02928"},
     {"0.87104", "1.49122", "119.42048"},
     2.08428053,
     41},
    {"near the top",
     thinBall,
     632,
     {"0.09278", "1.99569", "174.67660"},
     {"0.09908", "1.99508", "174.31409"},
     3.04235474,
     41},
};

TEST(Deflection, PrintedAsInTheExamples) {
    for (const DeflectionExample& e : deflectionExamples) {
        SCOPED_TRACE(e.name);
        // Closed form without drag: no balance coefficients and no search are needed, only the
        // cosine at the turning point.
        const Real f = angleFromCosine(deflectionCosine(e.p, e.vs));
        EXPECT_EQ(positionTexts(f, e.p.l), e.withoutDrag);

        BalanceCoefficients k;
        k.b = computeDragCoefficient(e.p);
        k = computeBalanceCoefficients(e.p, e.vs, k.b);
        // The search sees the pendulum only through k, so the mass, length and speed must already
        // be in the coefficients.
        const DragSearch s = findDragDeflection(k);
        EXPECT_EQ(positionTexts(s.fi, e.p.l), e.withDrag);
        // The last digit of fi is worth 1e-8. This bound lets through the rounding of the summed
        // steps but not a difference in any digit.
        EXPECT_NEAR(s.fi.value(), e.fi, 1e-12);
        EXPECT_EQ(s.probes, e.probes);
        // The eighth decimal is found with a step of 1e-8, so a finished search has to leave a
        // smaller step behind.
        EXPECT_LT(s.h.value(), 1e-8);
    }
}

// Each refinement tries the digits up to the one that passes the root, so
// the number of probes is the sum of the result's nine digits plus nine.
TEST(Deflection, ProbesAreTheDigitsOfTheResult) {
    for (const DeflectionExample& e : deflectionExamples) {
        SCOPED_TRACE(e.name);
        // Rounds instead of truncating, because a product such as 98635716.99999999 would
        // otherwise lose a unit and change the digit sum.
        long long scaled = std::llround(e.fi * 1e8);
        int digitSum = 0;
        // Takes the digits from the right. For 0.98635717 the sum is 9+8+6+3+5+7+1+7 = 46, and 46
        // + 9 = 55 probes. A leading 0 disappears in the scaling but would add nothing; its one
        // failed probe is part of the nine.
        for (; scaled > 0; scaled /= 10) {
            digitSum += static_cast<int>(scaled % 10);
        }
        EXPECT_EQ(e.probes, digitSum + 9);
    }
}

TEST(Deflection, CosineOfTheTypicalCase) {
    // The struck ball starts at 300 * 0.01 / 1.01 = 2.970297 m/s, and 1 - 2.970297^2 / (2 * 9.81 *
    // 1) = 0.55032.
    EXPECT_NEAR(deflectionCosine(typical, 300).value(), 0.5503229131, 1e-10);
    EXPECT_NEAR(angleFromCosine(0.5503229131).value(), 0.9880453936, 1e-10);
    // A negative cosine means a deflection beyond 90 degrees; it has to be passed on with its
    // sign.
    EXPECT_NEAR(deflectionCosine(typical, 548).value(), -0.50044, 1e-5);
}

TEST(Deflection, AtRestEverythingPrintsZero) {
    const Real f = angleFromCosine(deflectionCosine(typical, 0));
    EXPECT_EQ(positionTexts(f, typical.l), (std::vector<std::string>(3, "0.00000")));
    BalanceCoefficients k;
    k.b = computeDragCoefficient(typical);
    k = computeBalanceCoefficients(typical, 0, k.b);
    const DragSearch s = findDragDeflection(k);
    // The root lies at 0 itself, so a tiny remainder is accepted. The text check below is slightly
    // stricter: 1e-7 rad is 5.7e-6 degrees, which would already print as 0.00001.
    EXPECT_LT(s.fi.value(), 1e-7);
    EXPECT_EQ(positionTexts(s.fi, typical.l), (std::vector<std::string>(3, "0.00000")));
}

// A cosine of exactly 0 is a quarter turn, not a division by zero.
TEST(Deflection, ExactlyNinetyDegreesWithoutDrag) {
    // With mk = 0 the ball takes over the full 19.62 m/s, and with l = 19.62 the quotient 19.62^2
    // / (19.62 * 19.62) is exactly 1, leaving a cosine of exactly 0.
    const PendulumParameters p{1.0, 0.0, 0.05, 19.62};
    const Real u = deflectionCosine(p, 19.62);
    // Asserted, since the rest of the test means something only when the cosine is exactly 0 and
    // not merely close to it.
    ASSERT_EQ(u.value(), 0.0);
    EXPECT_EQ(positionTexts(angleFromCosine(u), p.l),
              (std::vector<std::string>{"19.62000", "19.62000", "90.00000"}));
}

TEST(Deflection, AnglesOverTheWholeSwing) {
    struct Case {
        // Used once as a cosine and once as a sine, so the two angles of a row add up to 90
        // degrees, as in 120 and -30 for -0.5.
        double u;
        const char* fromCosine;  // degrees as printed
        const char* fromSine;
    };
    const Case cases[] = {
        {1.0, "0.00000", "90.00000"},     {0.5, "60.00000", "30.00000"},
        {0.0, "90.00000", "0.00000"},     {-0.5, "120.00000", "-30.00000"},
        {-1.0, "180.00000", "-90.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        EXPECT_EQ(formatRealFixed(degreesFromRadians(angleFromCosine(Real::checked(c.u)))),
                  c.fromCosine);
        EXPECT_EQ(formatRealFixed(degreesFromRadians(angleFromSine(Real::checked(c.u)))),
                  c.fromSine);
    }
}

// --- Bullet speed from the deflection

// The deflection as the sub-menu answer and the typed value give it.
Real givenDeflection(const PendulumParameters& p, int answer, Real typed) {
    // Every branch gives radians. Only the angle can lead past the top or to more than half a
    // turn; x gives at most a quarter turn either way, y at most a half turn.
    switch (answer) {
        case 1:
            return radiansFromDegrees(typed);
        case 2:
            return angleFromX(p, typed);
        case 3:
            return angleFromY(p, typed);
        default:
            return 0.0;  // no question asked: the deflection of the run so far
    }
}

TEST(BulletSpeed, PrintedAsInTheExamples) {
    struct Case {
        const char* name;
        int answer;
        // Coordinates carry only five decimals, and their rounding shows in the result: x =
        // 0.83495 leads back to 299.99903 instead of 300.
        double typed;  // degrees, or m for the coordinates
        const char* withoutDrag;
        // Without drag only the cosine counts, so 90 and 270 degrees need the same speed. With
        // drag the angle itself counts too, and the two differ: 448.46124 and 446.25699.
        const char* withDrag;
    };
    const Case cases[] = {
        {"deflection of 300 m/s", 1, 56.61083, "300.00000", "300.47182"},
        {"deflection of 300 m/s with drag", 1, 56.51410, "299.52968", "299.99998"},
        {"x of 300 m/s", 2, 0.83495, "299.99903", "300.47085"},
        {"y of 300 m/s", 3, 0.44968, "300.00097", "300.47280"},
        {"quarter turn", 1, 90, "447.37414", "448.46124"},
        {"x at the length", 2, 1, "447.37414", "448.46124"},
        {"y at the length", 3, 1, "447.37414", "448.46124"},
        {"half turn", 1, 180, "632.68257", "635.10010"},
        {"y at the top", 3, 2, "632.68257", "635.10010"},
        {"three quarters", 1, 270, "447.37414", "446.25699"},
        {"negative angle", 1, -60, "316.34129", "315.81621"},
        {"y above the length", 3, 1.5, "547.91918", "549.61819"},
        {"negative x", 2, -0.5, "163.75030", "163.61233"},
        {"angle 0", 1, 0, "0.00000", "0.00000"},
        {"x 0", 2, 0, "0.00000", "0.00000"},
        {"y 0", 3, 0, "0.00000", "0.00000"},
        {"other answer", 0, 0, "0.00000", "0.00000"},
    };
    // Depends on the pendulum alone, so one value serves all rows.
    const Real b = computeDragCoefficient(typical);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Real f = givenDeflection(typical, c.answer, Real::checked(c.typed));
        EXPECT_EQ(formatRealFixed(speedWithoutDrag(typical, f)), c.withoutDrag);
        EXPECT_EQ(formatRealFixed(speedWithDrag(typical, b, f)), c.withDrag);
    }
}

// An angle of 350 degrees still has a speed without drag; the closed form
// with drag has a negative radicand there.
TEST(BulletSpeed, NearlyAFullTurnStopsAfterTheFirstSpeed) {
    // The closed form weighs the cosine with exp(2*b*f). At 350 degrees that factor is about 1.03,
    // which lifts the 0.985 of the cosine above 1 and turns the radicand negative.
    const Real f = radiansFromDegrees(350);
    EXPECT_EQ(formatRealFixed(speedWithoutDrag(typical, f)), "55.14192");
    try {
        speedWithDrag(typical, computeDragCoefficient(typical), f);
        // Reached only when nothing was thrown; without it a missing stop would pass unnoticed.
        ADD_FAILURE() << "no stop";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code, errc::invalidFloatingPointOperation);
    }
}

// --- The arithmetic faults that stop the computations

TEST(ModelFailures, StopWithTheirCodes) {
    const PendulumParameters noLength{0.01, 1.0, 0.05, 0.0};
    // Turns the quotient in the cosine negative: 1 + 0.44968 = 1.44968, outside the range of the
    // inverse cosine.
    const PendulumParameters negativeLength{0.01, 1.0, 0.05, -1.0};
    // Finding the bullet speed divides by ms, so this stops even for a deflection of 0.
    const PendulumParameters noBullet{0.0, 1.0, 0.05, 1.0};
    // The masses cancel to exactly 0, and the drag coefficient divides by their sum.
    const PendulumParameters noMass{0.5, -0.5, 0.05, 1.0};
    // The square of the radius, 1e40, is beyond the largest real, just under 2^127 or about
    // 1.7e38.
    const PendulumParameters hugeBall{0.01, 1.0, 1e20, 1.0};
    // b still fits, at about 9700, but the exponential of the search does not: exp stops at an
    // argument of about 88.
    const PendulumParameters bigBall{0.01, 1.0, 100.0, 1.0};
    // For the huge angle: 1.1e6 degrees are about 19199 rad, and 2*b*f is then about 93, above the
    // limit of exp. At 1e6 degrees it would be about 85 and still pass.
    const Real b = computeDragCoefficient(typical);
    struct Case {
        const char* name;
        // The result is thrown away; only the stop counts. The lambdas refer to the locals above
        // and so must run within this test.
        std::function<void()> compute;
        int code;
    };
    const Case cases[] = {
        // drag and balance coefficients
        {"no mass at all", [&] { computeDragCoefficient(noMass); }, errc::divisionByZero},
        {"ball beyond the range", [&] { computeDragCoefficient(hugeBall); },
         errc::floatingPointOverflow},
        {"balance without a length",
         [&] {
             BalanceCoefficients k;
             k = computeBalanceCoefficients(noLength, 300, k.b);
         },
         errc::divisionByZero},
        // deflection from the speed
        {"speed over the top", [&] { angleFromCosine(deflectionCosine(typical, 700)); },
         errc::invalidFloatingPointOperation},
        {"speed just over the top", [&] { angleFromCosine(deflectionCosine(typical, 633)); },
         errc::invalidFloatingPointOperation},
        {"deflection without a length", [&] { deflectionCosine(noLength, 300); },
         errc::divisionByZero},
        {"negative length", [&] { angleFromCosine(deflectionCosine(negativeLength, 300)); },
         errc::invalidFloatingPointOperation},
        {"exponential of the search",
         [&] {
             BalanceCoefficients k;
             k.b = computeDragCoefficient(bigBall);
             k = computeBalanceCoefficients(bigBall, 300, k.b);
             findDragDeflection(k);
         },
         errc::floatingPointOverflow},
        // speed from the deflection
        {"x beyond the length", [&] { angleFromX(typical, 1.5); },
         errc::invalidFloatingPointOperation},
        {"x beyond minus the length", [&] { angleFromX(typical, -1.0001); },
         errc::invalidFloatingPointOperation},
        {"y below the rest position", [&] { angleFromY(typical, -0.1); },
         errc::invalidFloatingPointOperation},
        {"y above the top", [&] { angleFromY(typical, 2.1); }, errc::invalidFloatingPointOperation},
        {"x without a length", [&] { angleFromX(noLength, 0.5); }, errc::divisionByZero},
        {"y without a length", [&] { angleFromY(noLength, 0.5); }, errc::divisionByZero},
        {"no bullet", [&] { speedWithoutDrag(noBullet, radiansFromDegrees(30)); },
         errc::divisionByZero},
        {"no bullet at rest", [&] { speedWithoutDrag(noBullet, 0.0); }, errc::divisionByZero},
        {"huge angle", [&] { speedWithDrag(typical, b, radiansFromDegrees(1.1e6)); },
         errc::floatingPointOverflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.compute();
            ADD_FAILURE() << "no stop";
        } catch (const RunTimeError& e) {
            // Comparing the code matters as much as the stop: an overflow where a division by zero
            // is expected fails here.
            EXPECT_EQ(e.code, c.code);
        }
    }
}

}  // namespace
}  // namespace kyvadlo
