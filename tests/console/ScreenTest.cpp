/*
 * Checks how Screen turns written bytes into cells and cursor moves, with no terminal involved.
 * Each test builds its own Screen from columns and rows, feeds it through write(), then reads back
 * rows, cells or the cursor, so no state passes between tests. Columns and rows count from 1.
 * Small sizes such as 4 by 2 bring wrapping and scrolling about with a few characters.
 */
#include "console/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // The line feed leaves the cursor at column 4, so "def" fills columns 4 to 6 and the row reads
    // back with three leading blanks.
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
    // From column 2 the first backspace reaches column 1; the other two must not go back to row
    // 1's end or beyond.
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
    EXPECT_EQ(s.cursorColumn(), 5);
}

TEST(Screen, LineEndOnTheLastLineScrollsTheWholeScreen) {
    Screen s(20, 3);
    s.write("one\r\ntwo\r\nthree");
    s.write("\r\n");
    // The blank last row adds no line end to text().
    EXPECT_EQ(s.text(), "two\nthree");
    EXPECT_EQ(s.row(3), "");
    EXPECT_EQ(s.cursorRow(), 3);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, WrapOnTheLastLineScrollsToo) {
    Screen s(4, 2);
    // "d" wraps to row 2; "h" fills the last row, which scrolls "abcd" away and moves "efgh" up to
    // row 1.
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

// A translated text brings its letters as UTF-8: each character one cell.
// A byte that starts no sequence of two or three bytes is its Latin-1 code,
// as a typed key's code has always been.
TEST(ScreenText, TakesEachUtf8CharacterAsOneCell) {
    struct Case {
        const char* name;
        std::string written;
        std::vector<ScreenCode> cells;
    };
    // Literals are split before "a" because it is a hex digit and would extend the \x escape.
    // Decoded blindly, c0 af would give 0x2f and ed a0 80 would give 0xd800, so those bytes must
    // stay separate cells.
    const Case cases[] = {
        {"two bytes",
         "\xc5\x99"
         "a",
         {0x159, 'a'}},                                   // r with caron
        {"three bytes", "\xe2\x80\x94!", {0x2014, '!'}},  // em dash
        {"latin-1 letter in utf-8", "\xc3\xa9", {0xe9}},
        {"a lone latin-1 byte", "\xe9x", {0xe9, 'x'}},
        {"a sequence cut short",
         "\xc5"
         "a",
         {0xc5, 'a'}},
        {"an overlong form", "\xc0\xaf", {0xc0, 0xaf}},
        {"a surrogate", "\xed\xa0\x80", {0xed, 0xa0, 0x80}},
        {"four bytes stay bytes", "\xf0\x9f\x98\x80", {0xf0, 0x9f, 0x98, 0x80}},
    };
    for (const Case& c : cases) {
        Screen s(80, 25);
        s.write(c.written);
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(s.cell(static_cast<int>(i) + 1, 1), c.cells[i]) << c.name << ", cell " << i;
        }
        // The loop looks only at the expected cells; the cursor shows that no further cell was
        // written.
        EXPECT_EQ(s.cursorColumn(), static_cast<int>(c.cells.size()) + 1) << c.name;
    }
}

TEST(ScreenText, RowsGiveTheLettersBeyondLatin1InUtf8) {
    Screen s(10, 2);
    s.write("\xc5\x99\xc3\xa1\xe9");  // r with caron, a acute (UTF-8), e acute (Latin-1)
    // Codes up to 0xff come back as one byte, so c3 a1 returns as e1.
    EXPECT_EQ(s.row(1), "\xc5\x99\xe1\xe9");
}

}  // namespace
}  // namespace kyvadlo
