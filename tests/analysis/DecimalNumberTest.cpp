// Numbers as people type them: a decimal point or a decimal comma, and
// nothing else that the dialogue's number reader refuses.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analysis/DecimalNumber.h"

namespace kyvadlo {
namespace {

// The comparison is exact: a comma must give the same double as the literal beside it, not a near
// one. Blanks and a tab around the number are allowed, a blank inside it is not (see the next
// test).
TEST(DecimalNumber, EitherMarkGivesTheSameNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"56.5", 56.5}, {"56,5", 56.5},   {" 56,5\t", 56.5}, {"-0,25", -0.25},
        {",5", 0.5},    {"1,5e2", 150.0}, {"300", 300.0},    {"1E-3", 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Real> read = readNumberWithEitherMark(c.text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->value(), c.value);
    }
}

TEST(DecimalNumber, RefusesWhatTheReaderRefusesAndMixedMarks) {
    // 65 characters that spell a plain 1, so nothing but the length is left to refuse.
    const std::string tooLong = "1." + std::string(63, '0');
    // The length 3 keeps the NUL between 5 and 6 in the string; without it the text would end
    // there and read as a good 5.
    const std::string refused[] = {"",      " ",    "56,5,1", "5,6.7",
                                   "1.2.3", "56 5", "56;5",   "1e",
                                   "abc",   "1,5x", tooLong,  std::string("5\0006", 3),
                                   "1e99"};
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readNumberWithEitherMark(text));
    }
}

TEST(DecimalNumber, AGivenMarkRefusesTheOther) {
    EXPECT_EQ(readDecimalNumber("2,5", DecimalMark::comma)->value(), 2.5);
    EXPECT_FALSE(readDecimalNumber("2.5", DecimalMark::comma));
    EXPECT_EQ(readDecimalNumber("2.5", DecimalMark::point)->value(), 2.5);
    EXPECT_FALSE(readDecimalNumber("2,5", DecimalMark::point));
    // A text without a mark has nothing that the given mark could refuse.
    EXPECT_EQ(readDecimalNumber("7", DecimalMark::comma)->value(), 7.0);
    EXPECT_EQ(decimalMarkOf("7"), std::nullopt);
}

}  // namespace
}  // namespace kyvadlo
