/*
 * Checks how a stream of bytes becomes cells and a cursor in the model screen. Each test writes to
 * a Screen of its own, then reads back single rows, the joined text or the cursor, whose columns
 * and rows count from 1. Rows and text come back without trailing blanks, so the expected strings
 * hold only what was written. Small screens are used where wrapping or scrolling has to happen
 * within a few characters.
 */
#include "console/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kyvadlo {
namespace {

TEST(Screen, StartsBlankWithTheCursorTopLeft) {
    Screen s(80, 25);
    EXPECT_EQ(s.text(), "");
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.cursorRow(), 1);
}

TEST(Screen, WrapsAfterTheLastColumnAtOnce) {
    Screen s(10, 3);
    s.write("0123456789");
    EXPECT_EQ(s.row(1), "0123456789");
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.cursorRow(), 2);
    s.write("ab");
    EXPECT_EQ(s.row(2), "ab");
}

// A full line wraps by itself, so its line end leaves one empty line.
TEST(Screen, AFullLineThenCrLfLeavesOneEmptyLine) {
    Screen s(80, 25);
    s.write(std::string(80, 'x'));
    s.write("\r\n");
    s.write("next");
    EXPECT_EQ(s.text(), std::string(80, 'x') + "\n\nnext");
    EXPECT_EQ(s.cursorRow(), 3);
}

TEST(Screen, LineFeedKeepsTheColumnAndCarriageReturnGoesToColumnOne) {
    Screen s(80, 25);
    s.write("abc\ndef");
    EXPECT_EQ(s.row(1), "abc");
    EXPECT_EQ(s.row(2), "   def");
    s.write("\rX");
    EXPECT_EQ(s.row(2), "X  def");
    EXPECT_EQ(s.cursorColumn(), 2);
}

TEST(Screen, BackspaceMovesLeftErasesNothingAndStopsAtColumnOne) {
    Screen s(80, 25);
    s.write("ab\b");
    EXPECT_EQ(s.row(1), "ab");
    EXPECT_EQ(s.cursorColumn(), 2);
    s.write("\b\b\b");
    EXPECT_EQ(s.cursorColumn(), 1);
    s.write("Z");
    EXPECT_EQ(s.row(1), "Zb");
}

TEST(Screen, BellWritesNothingAndCountsABeep) {
    Screen s(80, 25);
    s.write("a\ab");
    EXPECT_EQ(s.row(1), "ab");
    EXPECT_EQ(s.beeps(), 1u);
}

TEST(Screen, OtherControlCodesAreStoredAsCells) {
    Screen s(80, 25);
    s.write("a\tb\x1b");
    EXPECT_EQ(s.row(1), "a\tb\x1b");
    // Four codes fill four cells, so the cursor stands on column 5: the tab takes one cell and
    // jumps to no tab stop.
    EXPECT_EQ(s.cursorColumn(), 5);
}

TEST(Screen, LineEndOnTheLastLineScrollsTheWholeScreen) {
    Screen s(20, 3);
    s.write("one\r\ntwo\r\nthree");
    s.write("\r\n");
    EXPECT_EQ(s.text(), "two\nthree");
    EXPECT_EQ(s.row(3), "");
    EXPECT_EQ(s.cursorRow(), 3);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, WrapOnTheLastLineScrollsToo) {
    Screen s(4, 2);
    // "abcd" fills row 1 and "efgh" row 2; the wrap after the 'h' scrolls at once, leaving "efgh"
    // on row 1 and the cursor on a blank row 2.
    s.write("abcdefgh");
    EXPECT_EQ(s.text(), "efgh");
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, ClearBlanksAndHomesTheCursor) {
    Screen s(80, 25);
    s.write("abc\r\ndef");
    s.clear();
    EXPECT_EQ(s.text(), "");
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.cursorRow(), 1);
}

}  // namespace
}  // namespace kyvadlo
