// The statistics of the speed command against cases worked by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/Uncertainty.h"

namespace kyvadlo {
namespace {

TEST(Uncertainty, MeanAndTypeAFromTheSpread) {
    // 1, 2, 3, 4: mean 2.5, s^2 = 5/3, u_a = s/2.
    const std::vector<double> values{1, 2, 3, 4};
    // The squared deviations are 2.25, 0.25, 0.25 and 2.25, in sum 5. They are divided by n - 1 =
    // 3 for s^2, and s then by the root of n = 4.
    EXPECT_DOUBLE_EQ(mean(values), 2.5);
    ASSERT_TRUE(typeAUncertainty(values));
    EXPECT_DOUBLE_EQ(*typeAUncertainty(values), std::sqrt(5.0 / 3.0) / 2.0);
    // Two values a apart: s = a/sqrt(2), u_a = a/2.
    EXPECT_DOUBLE_EQ(*typeAUncertainty({10.0, 10.5}), 0.25);
    // Equal values give an uncertainty of zero, which is a result; a single value gives none,
    // because n - 1 would be zero.
    EXPECT_EQ(*typeAUncertainty({7.0, 7.0, 7.0}), 0.0);
    EXPECT_FALSE(typeAUncertainty({3.0})) << "no spread from one value";
}

TEST(Uncertainty, TypeBOfALinearFunctionIsExact) {
    // f = 2a - 3b + 0c: contributions 2*0.1, 3*0.2, none for c, which has no
    // uncertainty; u_b = sqrt(0.04 + 0.36).
    const MeasurementFunction f = [](const std::vector<double>& x) -> std::optional<double> {
        return 2 * x[0] - 3 * x[1] + 0 * x[2];
    };
    const std::optional<TypeBBudget> budget = typeBUncertainty(f, {1.0, 5.0, 2.0}, {0.1, 0.2, {}});
    ASSERT_TRUE(budget);
    // Shares are magnitudes: the slope of -3 still gives +0.6. The tolerance leaves room for
    // slopes found numerically.
    EXPECT_NEAR(*budget->shares[0], 0.2, 1e-9);
    EXPECT_NEAR(*budget->shares[1], 0.6, 1e-9);
    EXPECT_FALSE(budget->shares[2]);
    EXPECT_NEAR(budget->uB, std::sqrt(0.4), 1e-9);
}

TEST(Uncertainty, DerivativesCentralAndAtTheEdgeOfTheDomain) {
    const MeasurementFunction square = [](const std::vector<double>& x) -> std::optional<double> {
        return x[0] * x[0];
    };
    EXPECT_NEAR(*partialDerivative(square, {3.0}, 0), 6.0, 1e-8);
    // A step taken only in proportion to x would be zero here.
    EXPECT_NEAR(*partialDerivative(square, {0.0}, 0), 0.0, 1e-12);
    // Defined up to 1 only, as x up to the length: one-sided there.
    const MeasurementFunction upToOne = [](const std::vector<double>& x) -> std::optional<double> {
        if (x[0] > 1.0) {
            return std::nullopt;
        }
        return 4.0 * x[0];
    };
    // A central difference would need a point above 1, where the function has no value.
    EXPECT_NEAR(*partialDerivative(upToOne, {1.0}, 0), 4.0, 1e-8);
    const MeasurementFunction nowhere = [](const std::vector<double>&) -> std::optional<double> {
        return std::nullopt;
    };
    EXPECT_FALSE(partialDerivative(nowhere, {1.0}, 0));
    // An input with an uncertainty but no slope leaves the whole budget empty, not just its share.
    EXPECT_FALSE(typeBUncertainty(nowhere, {1.0}, {0.1}));
}

TEST(Uncertainty, TypeBFromSlopesNeedsOnlyTheSlopesOfInputsWithAnUncertainty) {
    const std::optional<TypeBBudget> budget =
        typeBFromSlopes({-3.0, std::nullopt, 4.0}, {0.1, {}, 0.1});
    ASSERT_TRUE(budget) << "no slope by an input without an uncertainty is no matter";
    EXPECT_NEAR(*budget->shares[0], 0.3, 1e-15);
    EXPECT_FALSE(budget->shares[1]);
    // The shares 0.3 and 0.4 add in squares: the root of 0.09 + 0.16.
    EXPECT_NEAR(budget->uB, 0.5, 1e-15);
    EXPECT_FALSE(typeBFromSlopes({1.0, std::nullopt}, {0.1, 0.1}))
        << "no slope where one is needed";
    EXPECT_FALSE(typeBFromSlopes({HUGE_VAL}, {0.1})) << "an infinite slope is none";
}

TEST(Uncertainty, CombinedFromBothTypes) {
    EXPECT_DOUBLE_EQ(combinedUncertainty(0.3, 0.4), 0.5);
    // Without a type A part, as from a single measurement, type B stands alone.
    EXPECT_DOUBLE_EQ(combinedUncertainty(std::nullopt, 0.4), 0.4);
}

}  // namespace
}  // namespace kyvadlo
