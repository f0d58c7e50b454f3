// The terminal made smaller and larger again mid-run: the program keeps its
// 80 x 25 picture and shows what fits, each row cut at the right edge, with
// the cursor's row in view; grown again, the whole picture is back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/Expectations.h"

namespace kyvadlo::e2e {
namespace {

// What a window of `columns` x `rows` shows of the full picture: the rows
// from the top while the cursor's row is among them, else those that end at
// the cursor's row, each cut at the right edge.
ExpectedScreen clippedTo(const ExpectedScreen& full, int columns, int rows) {
    const int top = std::max(1, full.cursor.row - rows + 1);
    ExpectedScreen shown;
    for (int r = top; r < top + rows; ++r) {
        shown.rows.push_back(full.rows[static_cast<std::size_t>(r - 1)].substr(
            0, static_cast<std::size_t>(columns)));
        const auto end = shown.rows.back().find_last_not_of(' ');
        shown.rows.back().erase(end == std::string::npos ? 0 : end + 1);
    }
    shown.cursor = Cursor{full.cursor.row - top + 1, std::min(full.cursor.col, columns)};
    return shown;
}

// The emulator itself keeps the cursor's row in view when its window
// shrinks, so the picture is judged once the program has painted it.
testing::AssertionResult showsOnceSettled(PtySession& s, const ExpectedScreen& expected) {
    s.settle(std::chrono::milliseconds(100));
    if (s.rows() == expected.rows && s.cursor() == expected.cursor) {
        return testing::AssertionSuccess();
    }
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "expected, cursor at " << expected.cursor << ":\n";
    for (const std::string& row : expected.rows) {
        failure << " |" << row << "\n";
    }
    return failure << "shown: " << s.screenDump();
}

ExpectedScreen fullScreenNow(const PtySession& s) {
    return ExpectedScreen{s.rows(), s.cursor()};
}

TEST(ResizeEndToEnd, AfterTheResultsASmallerTerminalShowsTheirLastRowsClipped) {
    Sandbox box;
    box.writeFile(dataFile, typicalParameterFileByHand);
    PtySession s(box, kyvadlo());
    ASSERT_TRUE(waitForStart(s));
    s.type(answers({"n", "n", "1", "300"}));
    const ExpectedScreen results =
        screenOf(concat({menuAfterLoading(), {"1"}, typicalDeflectionLines(), graphQuestion("")}));
    ASSERT_TRUE(waitForScreen(s, results));

    s.resize(50, 12);
    ASSERT_TRUE(showsOnceSettled(s, clippedTo(results, 50, 12)));
    EXPECT_EQ(s.row(12), expectedText(DialogueText::graphQuestion));

    s.resize(80, 25);
    ASSERT_TRUE(waitForScreen(s, results));
    s.type(answers({"2"}));
    EXPECT_EQ(s.waitExit(), 0);
}

// Paged while the terminal is small, each page shows what fits; grown again,
// the page is whole.
TEST(ResizeEndToEnd, TheDerivationPagesInASmallerTerminal) {
    Sandbox box;
    PtySession s(box, kyvadlo());
    ASSERT_TRUE(waitForStart(s));
    s.type(answers({"ano"}));
    ASSERT_TRUE(s.waitForRow(1, "1) Provedeme zanedbani:"));
    s.settle(std::chrono::milliseconds(100));
    const ExpectedScreen first = fullScreenNow(s);

    s.resize(60, 10);
    ASSERT_TRUE(showsOnceSettled(s, clippedTo(first, 60, 10)));

    s.type(pageDown);
    ASSERT_TRUE(
        s.waitFor([&](const PtySession& p) { return p.rows() != clippedTo(first, 60, 10).rows; },
                  "the next page"));
    s.settle(std::chrono::milliseconds(100));
    const std::vector<std::string> smallSecond = s.rows();
    s.resize(80, 25);
    s.settle(std::chrono::milliseconds(100));
    const ExpectedScreen second = fullScreenNow(s);
    ASSERT_EQ(second.rows.size(), 25u);
    EXPECT_EQ(smallSecond, clippedTo(second, 60, 10).rows) << s.screenDump();
    EXPECT_NE(second.rows, first.rows);
}

}  // namespace
}  // namespace kyvadlo::e2e
