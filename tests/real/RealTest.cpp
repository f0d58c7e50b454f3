/*
 * Pins down the range of the Real type: which operations stop with a RunTimeError code, which
 * still pass right beside them, and what values come back at the edges. Stops are turned into
 * plain numbers by a helper, so passing and failing cases share one table. Later tests cover
 * underflow to zero and the rounding to 40 significant bits, ending with a running sum where that
 * rounding changes the number of steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "real/Real.h"
#include "real/RunTimeError.h"

namespace kyvadlo {
namespace {

const double kInfinity = std::numeric_limits<double>::infinity();

// The code an operation stops with, 0 when it returns.
int errorCodeOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const RunTimeError& e) {
        return e.code;
    }
    return 0;
}

// Each pair: the last case that passes next to the first that stops.
TEST(Real, BoundaryPairs) {
    // Kept as a plain double, since it is the nearest value that a Real must refuse.
    const double above = std::nextafter(Real::largest, kInfinity);
    // Doubles just below 2^127 are 2^74 apart. Subtracting 2^72 from -largest is less than half a
    // step and rounds back to it, while 2^74 is a whole step and leaves the range.
    const struct {
        const char* what;
        std::function<void()> operation;
        // 0 means that the operation has to return.
        int code;
    } cases[] = {
        {"largest", [] { Real::checked(Real::largest); }, 0},
        {"next double above largest", [&] { Real::checked(above); }, 205},
        {"largest as a product", [] { Real(Real::largest / 2) * Real(2.0); }, 0},
        {"just more", [&] { Real(Real::largest / 2) * Real(2.0 + 0x1p-51); }, 205},
        {"-largest as a difference", [] { Real(-Real::largest) - Real(0x1p72); }, 0},
        {"past -largest", [] { Real(-Real::largest) - Real(0x1p74); }, 205},
        {"infinity", [] { Real::checked(kInfinity); }, 205},
        {"NaN", [] { Real::checked(std::numeric_limits<double>::quiet_NaN()); }, 207},

        {"divide by the smallest", [] { Real(0x1p-2) / Real(Real::smallest); }, 0},
        {"1 by the smallest overflows", [] { Real(1.0) / Real(Real::smallest); }, 205},
        {"divide by zero", [] { Real(1.0) / Real(0.0); }, 200},
        {"zero by zero", [] { Real(0.0) / Real(0.0); }, 200},

        {"sqrt of 0", [] { sqrt(Real(0.0)); }, 0},
        {"sqrt of a negative", [] { sqrt(Real(-Real::smallest)); }, 207},

        // The largest real is a hair below 2^127, so the argument that
        // still fits stays below ln(largest), about 9e-13 under the limit.
        {"exp below the limit", [] { exp(Real(Real::expLimit - 1e-12)); }, 0},
        {"exp at the limit", [] { exp(Real(Real::expLimit)); }, 205},
        {"exp above -limit", [] { exp(Real::checked(-std::nextafter(Real::expLimit, 0.0))); }, 0},
        {"exp at -limit", [] { exp(Real(-Real::expLimit)); }, 205},

        {"trunc32 of 2147483647.9", [] { trunc32(Real(2147483647.9)); }, 0},
        {"trunc32 of 2147483648", [] { trunc32(Real(2147483648.0)); }, 207},
        {"trunc32 of -2147483648.9", [] { trunc32(Real(-2147483648.9)); }, 0},
        {"trunc32 of -2147483649", [] { trunc32(Real(-2147483649.0)); }, 207},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorCodeOf(c.operation), c.code) << c.what;
    }
}

TEST(Real, ResultsAtTheBoundaries) {
    EXPECT_EQ(trunc32(Real(2147483647.9)), 2147483647);
    // Written as a difference because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal is read.
    EXPECT_EQ(trunc32(Real(-2147483648.9)), -2147483647 - 1);
    EXPECT_EQ(trunc32(Real(-0.9)), 0);
    EXPECT_EQ((Real(Real::largest / 2) * Real(2.0)).value(), Real::largest);
    // Just inside the lower limit exp still gives a positive number; it does not underflow to 0.
    EXPECT_GT(exp(Real::checked(-std::nextafter(Real::expLimit, 0.0))).value(), 0.0);
}

TEST(Real, UnderflowGivesZero) {
    EXPECT_EQ(Real::checked(Real::smallest).value(), Real::smallest);
    // There is no gradual underflow: one double below the smallest real is already 0.
    EXPECT_EQ(Real::checked(std::nextafter(Real::smallest, 0.0)).value(), 0.0);
    EXPECT_EQ((Real(Real::smallest * 2) * Real(0.5)).value(), Real::smallest);
    const Real tiny = Real(-Real::smallest) * Real(0.5);
    EXPECT_EQ(tiny.value(), 0.0);
    // The comparison above cannot show this, because -0.0 == 0.0 holds.
    EXPECT_FALSE(std::signbit(tiny.value()));  // the reals have no negative zero
}

TEST(Real, RoundToSignificand40) {
    // In [1, 2) the 40-bit step is 2^-39; halfway cases go to the even step.
    const struct {
        double value;
        // 1 + 3 * 2^-40 lies halfway between 1 + 2^-39 and 1 + 2^-38; counted in steps these are 1
        // and 2, so the even 2 wins. An extra 2^-52 beyond a halfway point is enough to round up.
        double rounded;
    } cases[] = {
        {1.0 + 0x1p-40, 1.0},
        {1.0 + 0x3p-40, 1.0 + 0x1p-38},
        {1.0 + 0x1p-40 + 0x1p-52, 1.0 + 0x1p-39},
        {-(1.0 + 0x3p-40), -(1.0 + 0x1p-38)},
        {Real::largest, Real::largest},
        {Real::smallest, Real::smallest},
        {0.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundToSignificand40(Real::checked(c.value)).value(), c.rounded)
            << std::hexfloat << c.value;
    }
}

// The rounding decides when a long running sum crosses a bound.
TEST(Real, RunningSumOfThousandthsCrossesThreeAtThe3000thStep) {
    Real sum = 0.0;
    int steps = 0;
    while (sum <= Real(3.0)) {
        // Rounded after every addition, so the errors build up differently than in a double: here
        // the sum is already above 3 after 3000 steps.
        sum = roundToSignificand40(sum + Real(0.001));
        ++steps;
    }
    EXPECT_EQ(steps, 3000);

    // The same loop in plain doubles is still not above 3 after 3000 steps and needs one more.
    double plain = 0.0;
    steps = 0;
    while (plain <= 3.0) {
        plain += 0.001;
        ++steps;
    }
    EXPECT_EQ(steps, 3001);
}

}  // namespace
}  // namespace kyvadlo
