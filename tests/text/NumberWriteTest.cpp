#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "real/Real.h"
#include "text/ExactDecimal.h"
#include "text/NumberText.h"

namespace kyvadlo {
namespace {

struct FormatCase {
    double value;
    std::string text;
};

// Real::largest is 170141183460314489226776631181521715200 exactly.
const std::string kLargestFixed = "17014118346" + std::string(28, '0') + ".00000";

TEST(FormatRealFixed, Table) {
    const FormatCase cases[] = {
        {0, "0.00000"},
        {0.5, "0.50000"},
        {-2.5, "-2.50000"},
        {0.123456, "0.12346"},
        {123.456789, "123.45679"},
        {9.999995, "10.00000"},
        {0.000005, "0.00001"},
        {-0.000001, "-0.00000"},
        {123456789012.34, "123456789010.00000"},
        // Carries through every digit.
        {-9.999995, "-10.00000"},
        {99999.999995, "100000.00000"},
        {-0.000005, "-0.00001"},
        {0.0000049, "0.00000"},
        // The double nearest 0.999995 lies below it; rounded to 11
        // significant digits first, it still carries to 1.
        {0.999995, "1.00000"},
        // Only 11 significant digits, even among the decimals.
        {1234567.8901234, "1234567.89010"},
        // Negative values keep their sign when the digits are all zero;
        // a negative zero is zero.
        {-0.0000049, "-0.00000"},
        {-Real::smallest, "-0.00000"},
        {-0.0, "0.00000"},
        {Real::smallest, "0.00000"},
        // Large values in full, never with an exponent.
        {1e30, "1" + std::string(30, '0') + ".00000"},
        {Real::largest, kLargestFixed},
        {-Real::largest, "-" + kLargestFixed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatRealFixed(Real::checked(c.value)), c.text) << std::hexfloat << c.value;
    }
}

TEST(FormatRealDefault, Table) {
    const FormatCase cases[] = {
        {0, " 0.0000000000E+00"},
        {-0.0, " 0.0000000000E+00"},
        {1, " 1.0000000000E+00"},
        {0.01, " 1.0000000000E-02"},
        {-2.5, "-2.5000000000E+00"},
        {3.14159265358979, " 3.1415926536E+00"},
        {123456789012.34, " 1.2345678901E+11"},
        {0.5, " 5.0000000000E-01"},
        // A carry past the first digit raises the exponent.
        {9.999999999995, " 1.0000000000E+01"},
        {-9.999999999995, "-1.0000000000E+01"},
        {99999999999.5, " 1.0000000000E+11"},
        {99999999999.4, " 9.9999999999E+10"},
        // The range of the reals: 2^-128 = 2.93873587705571...e-39.
        {Real::largest, " 1.7014118346E+38"},
        {-Real::largest, "-1.7014118346E+38"},
        {1e38, " 1.0000000000E+38"},
        {Real::smallest, " 2.9387358771E-39"},
        {-Real::smallest, "-2.9387358771E-39"},
        {1e-9, " 1.0000000000E-09"},
        {1e10, " 1.0000000000E+10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatRealDefault(Real::checked(c.value)), c.text) << std::hexfloat << c.value;
    }
}

TEST(ExactDecimal, ExpandsTheWholeBinaryValue) {
    const Decimal tenth = exactDecimal(0.1);
    EXPECT_EQ(tenth.digits, "1000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(tenth.exponent, -1);
    const Decimal big = exactDecimal(std::ldexp(1.0, 100));
    EXPECT_EQ(big.digits, "1267650600228229401496703205376");
    EXPECT_EQ(big.exponent, 30);
    // 2^-1074 = 5^1074 / 10^1074, and 5^1074 has 751 digits, ending in 5.
    const Decimal least = exactDecimal(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(least.digits.substr(0, 17), "49406564584124654");
    EXPECT_EQ(least.digits.size(), 751u);
    EXPECT_EQ(least.digits.back(), '5');
    EXPECT_EQ(least.exponent, -324);
}

TEST(FormatInteger, Table) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {10, "10"},
        {180, "180"},
        {-5, "-5"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatInteger(c.value), c.text);
    }
}

}  // namespace
}  // namespace kyvadlo
