// The shortest text that reads back as the same double, by std::to_chars
// and by the search that stands in for it.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "text/NumberText.h"

namespace kyvadlo {
namespace {

double readBack(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(end, text.data() + text.size()) << text;
    return v;
}

TEST(ShortestText, TheShortestTextsOfSomeValues) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {300.0, "300"},
        {0.01, "0.01"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-5, "1e-05"},
        {1.7014118346e38, "1.7014118346e+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortestText(c.value), c.text);
    }
}

// The search that stands in for std::to_chars where the standard library
// lacks it gives the very same text, the page's json being the command's.
TEST(ShortestText, TheSearchWritesWhatToCharsWrites) {
    for (const double v : {0.0,
                           -0.0,
                           300.0,
                           0.01,
                           -2.5,
                           1e-5,
                           1e4,
                           1e5,
                           123456.0,
                           1e15,
                           1e16,
                           1e21,
                           1e22,
                           1e23,
                           18446744073709551616.0,
                           5.9604644775390625e-08,
                           5e-324,
                           2.2250738585072014e-308,
                           1.7976931348623157e308,
                           9007199254740993.0,
                           0.1 + 0.2,
                           1e-4,
                           1.5e-4}) {
        EXPECT_EQ(shortestBySearch(v), shortestText(v)) << shortestText(v);
    }
    std::mt19937_64 random(29);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) {
            continue;
        }
        // Half of them as the program's numbers are: of ordinary size.
        if (i % 2 == 0) {
            v = std::ldexp(std::fmod(v, 1.0) + 1.0, static_cast<int>(bits % 200) - 100);
        }
        ASSERT_EQ(shortestBySearch(v), shortestText(v));
    }
}

TEST(ShortestText, EveryDoubleReadsBackBitForBit) {
    std::mt19937_64 random(17);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) {
            continue;
        }
        const double back = readBack(shortestText(v));
        std::uint64_t backBits = 0;
        std::memcpy(&backBits, &back, sizeof back);
        ASSERT_EQ(backBits, bits) << shortestText(v);
    }
}

}  // namespace
}  // namespace kyvadlo
