// Full precision: the shortest text that reads back as the same double,
// and JSON written from it as it goes.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "printer/FullPrecision.h"
#include "printer/JsonPrinter.h"

namespace kyvadlo {
namespace {

// Checks the text of numbers both against exact strings and by parsing it back, then compares
// whole printJson outputs with literals. readBack also requires that from_chars uses up the entire
// text, so stray characters at the end fail the test. For the JSON tests, rowsOf turns a fixed
// list of rows into the callback form of Rows, and jsonOf collects what is printed.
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
    // The shorter notation is expected: 1e-05 has 5 characters against 7 for 0.00001, while 0.01
    // beats 1e-02.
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
    // The fixed seed repeats the same bit patterns on every run, so a failure can be reproduced.
    std::mt19937_64 random(17);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // Random bits with an exponent field of all ones are an infinity or a NaN, about 1 pattern
        // in 2048.
        if (!std::isfinite(v)) {
            continue;
        }
        const double back = readBack(fullPrecision(v));
        std::uint64_t backBits = 0;
        std::memcpy(&backBits, &back, sizeof back);
        // Bits are compared because == would accept 0.0 for -0.0.
        ASSERT_EQ(backBits, bits) << fullPrecision(v);
    }
}

Rows rowsOf(std::vector<std::string> columns, std::vector<Rows::Row> all) {
    // The rows are captured by copy: the callback runs after this function has returned, when a
    // reference to the parameter would dangle.
    return {std::move(columns), [all](const Rows::Take& take) {
                for (const Rows::Row& row : all) {
                    take(row);
                }
            }};
}

std::string jsonOf(const Record& record) {
    std::ostringstream out;
    printJson(out, record);
    return out.str();
}

TEST(JsonWriter, FlatObjectsOnOneLineNestedOnesIndented) {
    Record d;
    // The value of y is a quote, a backslash and a newline, one for each escape in the expected
    // text.
    d.add("x", 0.1).add("y", "q\"\\\n");
    Record record;
    record.add("a", 1.5)
        .add("b", Cell())
        .add("c", true)
        .add("d", std::move(d))
        .add("e", rowsOf({"v"}, {{2.0}, {Cell()}}))
        .add("f", Record());
    EXPECT_EQ(jsonOf(record),
              "{\n"
              "  \"a\": 1.5,\n"
              "  \"b\": null,\n"
              "  \"c\": true,\n"
              "  \"d\": {\"x\": 0.1, \"y\": \"q\\\"\\\\\\u000a\"},\n"
              "  \"e\": [\n"
              "    {\"v\": 2},\n"
              "    {\"v\": null}\n"
              "  ],\n"
              "  \"f\": {}\n"
              "}\n");
}

// A flat object stays on one line up to 78 characters with its indent, and
// an empty table is an empty array.
TEST(JsonWriter, AFlatObjectBreaksPastTheLineWidth) {
    // At depth 1, "n...n": 1234567890 is 76 wide, 78 with its indent.
    const std::string name62(62, 'n');
    Record fits;
    fits.add(name62, 1234567890.0);
    Record over;
    // One digit more: 64 for the quoted name, 2 for colon and space and 11 digits make 77, or 79
    // with the indent, one past the limit.
    over.add(name62, 12345678901.0);
    Record record;
    record.add("fits", std::move(fits)).add("over", std::move(over)).add("none", rowsOf({"v"}, {}));
    EXPECT_EQ(jsonOf(record),
              "{\n"
              "  \"fits\": {\"" +
                  name62 +
                  "\": 1234567890},\n"
                  "  \"over\": {\n"
                  "    \"" +
                  name62 +
                  "\": 12345678901\n"
                  "  },\n"
                  "  \"none\": []\n"
                  "}\n");
}

}  // namespace
}  // namespace kyvadlo
