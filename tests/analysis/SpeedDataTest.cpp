// The column of a speed series and what it holds, from the header, the
// options, or both; what they leave open or contradict is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/SpeedData.h"

namespace kyvadlo {
namespace {

// Both tests read their bytes from memory through this helper, which hands readSpeedData a
// callback in place of a file. The callback keeps its position in `at`, captured by reference, so
// successive calls deliver successive pieces however large a buffer the reader offers.
SpeedData read(const std::string& bytes, SpeedDataRequest request) {
    std::size_t at = 0;
    return readSpeedData(
        [&](char* buffer, std::size_t size) {
            // Once everything is delivered this gives 0, which tells the reader the input has
            // ended; copying from a position equal to the size is still allowed and copies
            // nothing.
            const std::size_t n = std::min(size, bytes.size() - at);
            bytes.copy(buffer, n, at);
            at += n;
            return n;
        },
        {}, request);
}

// The inputs separate fields with semicolons and write decimal commas, so "1;56,5;a" under "Uhel
// [deg]" yields 56.5. Asking for "X" finds the header "x", so case does not matter, and "2" picks
// the second column, counted from 1.
TEST(SpeedData, TheColumnAndItsKind) {
    const std::optional<Measured> none;
    const struct {
        const char* name;
        std::string bytes;
        std::optional<Measured> asked;
        const char* column;  // nullptr: none named
        Measured kind;
        std::vector<double> values;
    } cases[] = {
        {"the header says the kind",
         "cas;Uhel [deg];pozn\n1;56,5;a\n",
         none,
         nullptr,
         Measured::angle,
         {56.5}},
        {"the kind picks among named columns",
         "angle;x;y\n56;0,8;0,4\n",
         Measured::y,
         nullptr,
         Measured::y,
         {0.4}},
        {"a column by number", "a;b\n1;2\n", Measured::x, "2", Measured::x, {2}},
        {"a column by name, its kind from it", "t;x\n1;0,5\n", none, "X", Measured::x, {0.5}},
        {"no header: the first column", "0,5;7\n", Measured::x, nullptr, Measured::x, {0.5}},
        {"one column of another name",
         "vychylka\n56,5\n",
         Measured::angle,
         nullptr,
         Measured::angle,
         {56.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpeedDataRequest request{c.asked, std::nullopt};
        if (c.column != nullptr) {
            request.column = c.column;
        }
        const SpeedData d = read(c.bytes, request);
        // The streamed kind is evaluated only when the assertion fails, which is when a problem
        // exists to dereference.
        ASSERT_FALSE(d.reading.problem) << static_cast<int>(d.reading.problem->kind);
        EXPECT_EQ(d.kind, c.kind);
        // The chosen column comes back at index 0 wherever it stood in the input: y is third in
        // "angle;x;y", yet its 0.4 is read here.
        EXPECT_EQ(d.reading.table.columns.at(0), c.values);
    }
}

TEST(SpeedData, WhatIsOpenOrContradictoryIsRefused) {
    using K = TableProblemKind;
    const std::optional<Measured> none;
    const struct {
        const char* name;
        std::string bytes;
        std::optional<Measured> asked;
        const char* named;  // nullptr: no column named
        K kind;
        const char* field;
        // Counted from 1, with 0 where no single column is to blame. For columnBeyond it is the
        // line's own width: "1;2" gives 2 whether column 3 or column 0 was asked for.
        std::size_t column;
    } cases[] = {
        {"two kinds named, none asked", "angle;x\n1;2\n", none, nullptr, K::ambiguousColumn,
         "angle, x", 0},
        {"no column names a kind", "a;b\n1;2\n", none, nullptr, K::noColumn,
         "angle, uhel, \xC3\xBAhel, f, x, y", 0},
        {"the kind asked is not there", "angle;t\n1;2\n", Measured::x, nullptr, K::noColumn, "x",
         0},
        {"the one column says another kind", "angle\n1\n", Measured::x, nullptr, K::kindConflict,
         "angle", 1},
        {"no header and no kind", "56,5;1\n", none, nullptr, K::noKind, "", 1},
        {"a header name that says nothing", "a;b\n1;2\n", none, "b", K::noKind, "b", 2},
        {"a column number beyond the line", "1;2\n", Measured::x, "3", K::columnBeyond, "3", 2},
        {"column 0", "1;2\n", Measured::x, "0", K::columnBeyond, "0", 2},
        {"a name that is not there", "a;b\n1;2\n", Measured::x, "c", K::noColumn, "c", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpeedDataRequest request{c.asked, std::nullopt};
        if (c.named != nullptr) {
            request.column = c.named;
        }
        const SpeedData d = read(c.bytes, request);
        ASSERT_TRUE(d.reading.problem);
        EXPECT_EQ(d.reading.problem->kind, c.kind);
        EXPECT_EQ(d.reading.problem->field, c.field);
        EXPECT_EQ(d.reading.problem->column, c.column);
        EXPECT_EQ(d.reading.problem->line, 1u);
    }
}

}  // namespace
}  // namespace kyvadlo
