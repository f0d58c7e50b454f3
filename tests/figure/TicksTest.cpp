// The round ticks of an axis: the scale chosen for a range, its labels.

#include "figure/Ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace kyvadlo {
namespace {

// Checks roundTicks, which turns a range and a greatest number of intervals into a scale with
// round ends, a step and a count of decimals, and then the two things made from a scale: its tick
// values and their labels. Fixed cases pin exact results, while random and extreme ranges check
// only the rules each scale must keep. Those are a step of 1, 2 or 5 times a power of ten, ends
// that cover the range, and at least two ticks but no more than the intervals allow.
TEST(RoundTicks, ChoosesTheFinestRoundStepWithinTheIntervals) {
    const struct {
        double low, high;
        int intervals;
        double expectedLow, expectedHigh, step;
        int decimals;
    } cases[] = {
        {0.0, 0.587, 8, 0.0, 0.6, 0.1, 1},
        {0.0, 0.587, 5, 0.0, 0.6, 0.2, 1},
        {0.0, 171.9, 10, 0.0, 180.0, 20.0, 0},
        {-56.6, 56.6, 8, -60.0, 60.0, 20.0, 0},
        {-0.106, 0.0, 3, -0.15, 0.0, 0.05, 2},
        {-9.8, 9.7, 10, -10.0, 10.0, 2.0, 0},
        {1e-7, 3e-7, 4, 1e-7, 3e-7, 0.5e-7, 8},
        {12345.0, 12355.0, 5, 12345.0, 12355.0, 5.0, 0},
        {12345.0, 12355.0, 10, 12345.0, 12355.0, 1.0, 0},
        // One value: widened by a tenth of itself to either side.
        {50.0, 50.0, 4, 45.0, 55.0, 5.0, 0},
    };
    // For 0 to 0.587 a step of 0.1 makes six intervals up to 0.6. That fits a limit of 8, where
    // 0.05 would need twelve, but not a limit of 5, so there the step becomes 0.2.
    for (const auto& c : cases) {
        const TickScale s = roundTicks(c.low, c.high, c.intervals);
        SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
        EXPECT_NEAR(s.low, c.expectedLow, 1e-9 * std::fabs(c.step));
        EXPECT_NEAR(s.high, c.expectedHigh, 1e-9 * std::fabs(c.step));
        EXPECT_DOUBLE_EQ(s.step, c.step);
        EXPECT_EQ(s.decimals, c.decimals);
    }
}

TEST(RoundTicks, AnyRangeGetsRoundTicksThatCoverIt) {
    // The fixed seed makes each run try the same ranges.
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> exponent(-8.0, 8.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> intervals(1, 12);
    for (int i = 0; i < 2000; ++i) {
        const double scale = std::pow(10.0, exponent(random));
        const double a = unit(random) * scale;
        // The last term keeps b above a even when the random width is zero.
        const double b = a + std::fabs(unit(random)) * scale + scale * 1e-6;
        const int n = intervals(random);
        const TickScale s = roundTicks(a, b, n);
        // The small addition guards the floor: a logarithm that came out just under a whole number
        // would otherwise give a mantissa near 10 instead of 1.
        const double mantissa = s.step / std::pow(10.0, std::floor(std::log10(s.step) + 1e-9));
        ASSERT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 5) < 1e-9)
            << s.step;
        ASSERT_LE(s.low, a + 1e-9 * s.step);
        ASSERT_GE(s.high, b - 1e-9 * s.step);
        const std::vector<double> ticks = s.values();
        // n intervals have n + 1 ends.
        ASSERT_LE(ticks.size(), static_cast<std::size_t>(n) + 1);
        ASSERT_GE(ticks.size(), 2u);
        for (const double t : ticks) {
            // Each tick a whole number of steps, and its label says so.
            ASSERT_NEAR(t / s.step, std::round(t / s.step), 1e-6) << t;
        }
    }
}

TEST(RoundTicks, AStepIsNeverFinerThanTheLeastAsked) {
    // Three measurements, numbered 1 to 3, on an axis from 0.5 to 3.5.
    const TickScale numbered = roundTicks(0.5, 3.5, 10, 1.0);
    EXPECT_DOUBLE_EQ(numbered.step, 1.0);
    EXPECT_EQ(numbered.decimals, 0);
    EXPECT_DOUBLE_EQ(numbered.low, 0.0);
    EXPECT_DOUBLE_EQ(numbered.high, 4.0);
    // Without a least step, 0.5 makes six intervals and is allowed, which would put ticks between
    // the numbered measurements.
    EXPECT_DOUBLE_EQ(roundTicks(0.5, 3.5, 10).step, 0.5);
    // The least step is only a lower bound: here a step of 2 would need 21 intervals, so 5 is
    // taken, with nine.
    EXPECT_DOUBLE_EQ(roundTicks(0.5, 40.5, 10, 1.0).step, 5.0);
}

TEST(RoundTicks, RangesThatAreNoRangesStillGiveAScale) {
    EXPECT_DOUBLE_EQ(roundTicks(NAN, 1.0, 5).low, 0.0);
    EXPECT_DOUBLE_EQ(roundTicks(0.0, INFINITY, 5).high, 1.0);
    // A tenth of zero is still zero, so the usual widening of a single value cannot help here.
    const TickScale zero = roundTicks(0.0, 0.0, 4);
    EXPECT_LT(zero.low, 0.0);
    EXPECT_GT(zero.high, 0.0);
    const TickScale reversed = roundTicks(3.0, 1.0, 4);
    EXPECT_LE(reversed.low, 1.0);
    EXPECT_GE(reversed.high, 3.0);
}

TEST(RoundTicks, ExtremeRangesGiveAFiniteScaleOfFewTicks) {
    const struct {
        double low, high;
    } cases[] = {{-1.7e308, 1.7e308}, {-INFINITY, INFINITY}, {5e-324, 5e-324},  {0.0, 5e-324},
                 {1e-310, 3e-310},    {1e300, 1e300},        {-1e-300, 1e-300}, {1.0, 1.0 + 1e-15}};
    for (const auto& c : cases) {
        const TickScale s = roundTicks(c.low, c.high, 8);
        SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
        ASSERT_TRUE(std::isfinite(s.low) && std::isfinite(s.high) && std::isfinite(s.step));
        ASSERT_GT(s.step, 0.0);
        const std::vector<double> ticks = s.values();
        EXPECT_GE(ticks.size(), 2u);
        // Eight intervals allow nine ticks at most.
        EXPECT_LE(ticks.size(), 9u);
    }
}

TEST(RoundTicks, ValuesHaveNoNegativeZeroAndNoneLost) {
    const TickScale s = roundTicks(-0.3, 0.3, 6);
    const std::vector<double> ticks = s.values();
    ASSERT_EQ(ticks.size(), 7u);
    // -0.0 compares equal to 0.0, so only the sign bit can show a negative zero.
    EXPECT_FALSE(std::signbit(ticks[3]));
    EXPECT_EQ(ticks[3], 0.0);
}

TEST(TickLabel, WritesTheStepsDecimalsAndATrueMinus) {
    const struct {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        {0.0, 0, "0"},       {0.5, 1, "0.5"},         {-0.5, 1, "\u22120.5"},
        {-1e-17, 2, "0.00"}, {-0.0, 1, "0.0"},        {120.0, 0, "120"},
        {0.15, 2, "0.15"},   {-0.1, 2, "\u22120.10"}, {1e-7, 8, "0.00000010"},
    };
    // A value that rounds to zero loses its sign: -1e-17 with two decimals is "0.00".
    for (const auto& c : cases) {
        EXPECT_EQ(tickLabel(c.v, c.decimals), c.text) << c.v;
    }
}

}  // namespace
}  // namespace kyvadlo
