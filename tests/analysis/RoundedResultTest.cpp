// Results rounded as a lab report states them, against cases rounded by
// hand, the places where the count of decimals changes among them.

#include <gtest/gtest.h>

#include <string>

#include "analysis/RoundedResult.h"

namespace kyvadlo {
namespace {

TEST(RoundedResult, UncertaintyToTwoDigitsValueToTheSamePlace) {
    const struct {
        double value;
        double u;
        const char* valueText;
        const char* uText;
        int decimals;
    } cases[] = {
        {299.58123, 2.46, "299.6", "2.5", 1},
        {1.23456, 0.0994, "1.235", "0.099", 3},
        {1.23456, 0.0996, "1.23", "0.10", 2},  // the carry takes a decimal away
        {299.58123, 9.96, "300", "10", 0},
        {299.58123, 9.94, "299.6", "9.9", 1},
        {12345.6, 123.0, "12350", "120", -1},
        {-0.04, 0.012, "-0.040", "0.012", 3},
        {-0.0004, 0.012, "0.000", "0.012", 3},  // no minus before a zero
        {0.0, 0.5, "0.00", "0.50", 2},
        {2.5, 0.125, "2.50", "0.13", 2},  // 0.125 is exact: half rounds up
        {0.996, 0.5, "1.00", "0.50", 2},
        {0.004, 12.0, "0", "12", 0},
        {299.58123, 0.0, "299.58123", "0.00000", 5},  // no place from a zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " +- " + std::to_string(c.u));
        const StatedValue s = stateValue(c.value, c.u);
        EXPECT_EQ(s.value.text, c.valueText);
        EXPECT_EQ(s.uncertainty.text, c.uText);
        EXPECT_EQ(s.decimals, c.decimals);
        EXPECT_EQ(s.value.value, std::stod(c.valueText));
        EXPECT_EQ(s.uncertainty.value, std::stod(c.uText));
    }
}

TEST(RoundedResult, RoundsTheExactValueOfTheDouble) {
    // 2.675 is stored a little below itself, so it rounds down; 0.125 is
    // stored exactly and rounds half up.
    EXPECT_EQ(roundToDecimals(2.675, 2).text, "2.67");
    EXPECT_EQ(roundToDecimals(0.125, 2).text, "0.13");
    EXPECT_EQ(roundToDecimals(-2.5, 0).text, "-3");
    EXPECT_EQ(roundToDecimals(0.006, 2).text, "0.01");
    EXPECT_EQ(roundToDecimals(99.96, 1).text, "100.0");
    EXPECT_EQ(roundToDecimals(5.0, -1).text, "10");
    EXPECT_EQ(roundToDecimals(4.9, -1).text, "0");
}

TEST(RoundedResult, ExpandedFromTheUnroundedUncertainty) {
    // uC = 2.46 states as 2.5, but U = 2 * 2.46 = 4.92, not 2 * 2.5.
    const ReportedResult r = reportResult(299.58123, 2.46, 2.0);
    EXPECT_EQ(resultStatement("vs", r.standard, "m/s"), "vs = (299.6 \u00b1 2.5) m/s");
    EXPECT_EQ(resultStatement("vs", r.expanded, "m/s", r.coverageFactor),
              "vs = (299.6 \u00b1 4.9) m/s (k = 2)");
    ASSERT_TRUE(r.relativePercent);
    EXPECT_EQ(r.relativePercent->text, "0.82");  // 100 * 2.46 / 299.58123 = 0.8211
    // A coverage factor that moves the place, and one written as given.
    const ReportedResult wide = reportResult(1.23456, 0.0498, 2.0);
    EXPECT_EQ(wide.standard.uncertainty.text, "0.050");
    EXPECT_EQ(wide.expanded.uncertainty.text, "0.10");
    EXPECT_EQ(wide.expanded.value.text, "1.23");
    EXPECT_EQ(resultStatement("x", reportResult(10.0, 1.0, 1.96).expanded, "m", 1.96),
              "x = (10.0 \u00b1 2.0) m (k = 1.96)");
    EXPECT_FALSE(reportResult(0.0, 1.0, 2.0).relativePercent) << "no relative of a zero";
}

}  // namespace
}  // namespace kyvadlo
