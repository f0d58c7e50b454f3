// The json printer: flat objects on one line while they fit, the rest
// indented, and rows written as they are made.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "printer/JsonPrinter.h"

namespace kyvadlo {
namespace {

Rows rowsOf(std::vector<std::string> columns, std::vector<Rows::Row> all) {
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
