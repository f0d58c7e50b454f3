// Full precision: the shortest text that reads back as the same double,
// and JSON written from it.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "cli/FullPrecision.h"
#include "cli/JsonWriter.h"

namespace kyvadlo {
namespace {

// Parses the text and insists that all of it was used. std::from_chars stops at the first
// character it cannot use and still reports success, so without the check on `end` a text such as
// "1.5x" would pass as 1.5.
double readBack(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(end, text.data() + text.size()) << text;
    return v;
}

TEST(FullPrecision, ShortestTexts) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers carry no point or ".0", and exponents have at least two digits. The sum 0.1 +
    // 0.2 is not the double nearest 0.3, so its text needs all 17 digits.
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
        EXPECT_EQ(fullPrecision(c.value), c.text);
    }
}

TEST(FullPrecision, EveryDoubleReadsBackBitForBit) {
    std::mt19937_64 random(17);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // Random bits with all exponent bits set are an infinity or a NaN, which this test leaves
        // out.
        if (!std::isfinite(v)) {
            continue;
        }
        const double back = readBack(fullPrecision(v));
        std::uint64_t backBits = 0;
        std::memcpy(&backBits, &back, sizeof back);
        // Bits are compared because == would let -0.0 come back as 0.0.
        ASSERT_EQ(backBits, bits) << fullPrecision(v);
    }
}

TEST(JsonWriter, FlatObjectsOnOneLineNestedOnesIndented) {
    std::ostringstream out;
    Json::object({{"a", 1.5},
                  {"b", Json()},
                  {"c", true},
                  {"d", Json::object({{"x", 0.1}, {"y", "q\"\\\n"}})},
                  {"e", Json::array({Json::object({{"v", 2.0}}), Json::object({})})}})
        .write(out);
    // The outer object is spread over lines because it holds other objects, while "d" stays on
    // one.
    EXPECT_EQ(out.str(),
              "{\n"
              "  \"a\": 1.5,\n"
              "  \"b\": null,\n"
              "  \"c\": true,\n"
              "  \"d\": {\"x\": 0.1, \"y\": \"q\\\"\\\\\\u000a\"},\n"
              "  \"e\": [\n"
              "    {\"v\": 2},\n"
              "    {}\n"
              "  ]\n"
              "}\n");
}

}  // namespace
}  // namespace kyvadlo
