#include "console/Painter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/Screen.h"
#include "tests/support/Emulator.h"
#include "tests/support/ProgramTexts.h"

namespace kyvadlo {
namespace {

// The characters a stream prints, its CSI sequences and the cursor's own
// motions (CR, LF, BS) taken out.
std::string printedText(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\b') {
            continue;
        }
        if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e)) {
                ++i;
            }
            continue;
        }
        text += bytes[i];
    }
    return text;
}

// What a line of the model looks like on a terminal: the Latin-1 codes as
// themselves, the rest of the codes without a picture as '?'.
std::string shownRow(const Screen& s, int r) {
    std::string line;
    for (unsigned char code : s.row(r)) {
        const bool visible = (code >= 32 && code <= 126) || code >= 160;
        line += visible ? static_cast<char>(code) : '?';
    }
    return line;
}

void expectSamePicture(const Screen& s, const Emulator& e) {
    for (int r = 1; r <= s.rows(); ++r) {
        EXPECT_EQ(e.row(r), shownRow(s, r)) << "line " << r;
    }
    EXPECT_EQ(e.cursorColumn(), s.cursorColumn());
    EXPECT_EQ(e.cursorRow(), s.cursorRow());
}

TEST(Painter, TheFirstPaintClearsAndShowsTheModel) {
    Screen s(80, 25);
    s.write(programText(DialogueText::mathematicsQuestion));
    Emulator e(80, 25);
    e.feed("left over from before");
    Painter p;
    const std::string bytes = p.update(s);
    EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    EXPECT_EQ(bytes.find("\x1b[?1049"), std::string::npos) << "no alternate screen";
    e.feed(bytes);
    expectSamePicture(s, e);
}

// Autowrap is off while cells are drawn, so that writing into the last
// column never moves the picture.
TEST(Painter, AFullScreenIsPaintedInPlace) {
    Screen s(80, 25);
    for (int r = 1; r <= 25; ++r) {
        s.write(std::string(80, static_cast<char>('A' + r - 1)));
    }
    Painter p;
    Emulator e(80, 25);
    e.feed(p.update(s));
    expectSamePicture(s, e);
}

TEST(Painter, OnlyChangedCellsAreRewritten) {
    Screen s(80, 25);
    s.write(programText(DialogueText::bulletSpeedPrompt));
    s.write("\r\n\r\nline three");
    Painter p;
    Emulator e(80, 25);
    e.feed(p.update(s));

    s.write("\rL");
    s.write("\r\n");
    s.write(std::string(79, ' ') + "Z");
    const std::string second = p.update(s);
    EXPECT_EQ(printedText(second), "LZ");
    e.feed(second);
    expectSamePicture(s, e);
}

TEST(Painter, NothingChangedSendsNothing) {
    Screen s(80, 25);
    s.write("abc");
    Painter p;
    p.update(s);
    EXPECT_EQ(p.update(s), "");
}

TEST(Painter, ACursorMoveAloneMovesOnlyTheCursor) {
    Screen s(80, 25);
    s.write("abc");
    Painter p;
    Emulator e(80, 25);
    e.feed(p.update(s));
    s.write("\b\b\n");
    const std::string bytes = p.update(s);
    EXPECT_EQ(printedText(bytes), "");
    e.feed(bytes);
    expectSamePicture(s, e);
}

// Every code a cell can hold reaches the terminal as a visible character:
// the stream has no control bytes but the painter's own escape sequences.
TEST(Painter, NoControlByteComesFromTheModel) {
    Screen s(16, 17);
    for (int code = 0; code < 256; ++code) {
        const bool acts = code == 7 || code == 8 || code == 10 || code == 13;
        s.write(static_cast<unsigned char>(acts ? 'x' : code));
    }
    Painter p;
    const std::string bytes = p.update(s);
    const std::string printed = printedText(bytes);
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto b = static_cast<unsigned char>(printed[i]);
        EXPECT_TRUE(b >= 32 && b != 127) << "byte " << int(b) << " at " << i;
        if (b == 0xc2) {
            EXPECT_GE(static_cast<unsigned char>(printed[i + 1]), 0xa0) << "a C1 control";
        }
    }
    Emulator e(16, 17);
    e.feed(bytes);
    expectSamePicture(s, e);
}

// A letter beyond Latin-1 (a translation's) goes out as its UTF-8 and takes
// one column, so the terminal's cursor stays where the model has it.
TEST(Painter, LettersBeyondLatin1GoOutAsUtf8InOneColumn) {
    Screen s(20, 3);
    s.write("\xc5\x99\xc3\xadzen\xc3\xad \xe2\x80\x94 x");  // "rizeni - x" with a caron, acutes and
                                                            // a dash
    Painter p;
    const std::string bytes = p.update(s);
    EXPECT_NE(bytes.find("\xc5\x99\xc3\xadzen\xc3\xad \xe2\x80\x94 x"), std::string::npos);
    Emulator e(20, 3);
    e.feed(bytes);
    EXPECT_EQ(e.row(1), "#\xedzen\xed # x");  // '#' for what is beyond Latin-1
    EXPECT_EQ(e.cursorColumn(), 11);
    EXPECT_EQ(s.cursorColumn(), 11);
    // A change after them is reached by counting them as one column each.
    s.write("\b\by");
    e.feed(p.update(s));
    EXPECT_EQ(e.row(1), "#\xedzen\xed #yx");
    EXPECT_EQ(e.cursorColumn(), 10);
}

// A glyph in the last column goes with autowrap off, which is back on by the
// end of that paint; a paint that stays clear of that column leaves the
// modes alone.
TEST(Painter, AutowrapIsOffOnlyForTheLastColumn) {
    Screen s(80, 25);
    Painter p;
    const std::string padded = std::string(79, '-');
    for (const char* text : {"first", "\r\nsecond", "\rS"}) {
        s.write(text);
        EXPECT_EQ(p.update(s).find("\x1b[?7"), std::string::npos) << text;
        s.write("\r\n" + padded + "|");
        const std::string bytes = p.update(s);
        const auto off = bytes.find("\x1b[?7l");
        ASSERT_NE(off, std::string::npos) << text;
        EXPECT_LT(off, bytes.find('|'));
        EXPECT_NE(bytes.find("\x1b[?7h", off), std::string::npos) << text;
    }
}

TEST(Painter, InvalidateRedrawsTheWholePicture) {
    Screen s(80, 25);
    s.write("kept\r\nlines");
    Painter p;
    p.update(s);
    p.invalidate();
    const std::string bytes = p.update(s);
    Emulator e(80, 25);
    e.feed("something else drew here");
    e.feed(bytes);
    expectSamePicture(s, e);
}

// The bytes of a paint are the cheapest way there: a typed key alone, CR LF
// to the next line's start, blanks written where that is shorter than a
// cursor move, a move where it is not.
TEST(Painter, EachPaintTakesTheCheapestWay) {
    struct Case {
        const char* name;
        std::string before;  // written and painted first
        std::string after;   // written next
        std::string bytes;   // the second paint
    };
    const Case cases[] = {
        {"an echoed key", programText(DialogueText::bulletMassPrompt), "1", "1"},
        {"Enter", programText(DialogueText::bulletMassPrompt) + "0.01", "\r\n", "\r\n"},
        {"Backspace", programText(DialogueText::bulletMassPrompt) + "0.01", "\b \b", "\b \b"},
        {"the next line", "Co pocitat:", "\r\n1) vychylku", "\r\n1) vychylku"},
        {"two blanks written", "ab", "  x", "  x"},
        {"a long gap moved over", "ab", std::string(20, ' ') + "x", "\x1b[20Cx"},
        {"a later line at its start", "ab", "\r\n\r\n\r\nx", "\r\n\n\nx"},
        {"a blank tail erased", "abcdefgh", "\rab      \r", "\rab\x1b[K\r"},
    };
    for (const Case& c : cases) {
        Screen s(80, 25);
        Painter p;
        Emulator e(80, 25);
        s.write(c.before);
        e.feed(p.update(s));
        s.write(c.after);
        const std::string bytes = p.update(s);
        EXPECT_EQ(bytes, c.bytes) << c.name;
        e.feed(bytes);
        expectSamePicture(s, e);
    }
}

// A paint that moves the cursor away to draw hides it meanwhile; one that
// writes on from the cursor (the table above) leaves it shown.
TEST(Painter, TheCursorIsHiddenWhileItIsAwayDrawing) {
    Screen s(80, 25);
    s.write("Rychlost strely vs:\r\n\r\n\r\nZobrazit graf-1");
    Painter p;
    Emulator e(80, 25);
    e.feed(p.update(s));

    Screen edited(80, 25);
    edited.write("Rychlost strely VS:\r\n\r\nx\r\nZobrazit graf-1");
    const std::string bytes = p.update(edited);
    EXPECT_EQ(bytes.rfind("\x1b[?25l", 0), 0u);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "\x1b[?25h");
    e.feed(bytes);
    expectSamePicture(edited, e);
}

TEST(Painter, ABeepIsSentOnce) {
    Screen s(80, 25);
    Painter p;
    p.update(s);
    s.write("\a");
    EXPECT_EQ(p.update(s), "\a");
    EXPECT_EQ(p.update(s), "");
}

// A terminal smaller than the model: the model row that a terminal row
// shows, found by comparing clipped copies; 0 when the rows shown are not
// consecutive model rows. The cursor must be on the screen and on the same
// model row and (clipped) column as the model's.
int topShown(const Screen& s, const Emulator& e, int columns, int rows) {
    for (int top = 1; top + rows - 1 <= s.rows(); ++top) {
        bool same = true;
        for (int r = 1; r <= rows && same; ++r) {
            std::string clipped =
                shownRow(s, top + r - 1).substr(0, static_cast<std::size_t>(columns));
            clipped.erase(clipped.find_last_not_of(' ') + 1);
            same = e.row(r) == clipped;
        }
        if (same && e.cursorRow() == s.cursorRow() - top + 1 &&
            e.cursorColumn() == std::min(s.cursorColumn(), columns)) {
            return top;
        }
    }
    return 0;
}

// Rows of 80 different characters, the last in the last column, and the
// cursor at the end of a prompt on row 24: as after choice 1's results.
Screen fullResults() {
    Screen s(80, 25);
    for (int r = 1; r <= 23; ++r) {
        std::string line = "row " + std::to_string(r) + " ";
        while (line.size() < 80) {
            line += static_cast<char>('a' + (line.size() + static_cast<std::size_t>(r)) % 26);
        }
        s.write(line);
    }
    s.write(programText(DialogueText::graphQuestion));
    return s;
}

TEST(PainterResize, AShrunkTerminalShowsClippedRowsWithTheCursorsRow) {
    const Screen s = fullResults();
    Painter p;
    Emulator e(80, 25);
    e.feed(p.update(s));

    e.resize(50, 12);
    p.resize(50, 12);
    e.feed(p.update(s));
    EXPECT_EQ(topShown(s, e, 50, 12), 13) << "rows 13 to 24, the prompt's at the bottom";
    EXPECT_EQ(p.update(s), "");

    e.resize(80, 25);
    p.resize(80, 25);
    e.feed(p.update(s));
    expectSamePicture(s, e);
}

// While the terminal is small the view follows the cursor through a cleared
// screen, a page written line by line, typing and a line past the right edge.
TEST(PainterResize, TheViewFollowsTheCursorWhileTheTerminalIsSmall) {
    Screen s = fullResults();
    Painter p;
    Emulator e(80, 25);
    e.feed(p.update(s));
    e.resize(30, 6);
    p.resize(30, 6);
    e.feed(p.update(s));
    ASSERT_NE(topShown(s, e, 30, 6), 0);

    s.clear();
    e.feed(p.update(s));
    EXPECT_EQ(topShown(s, e, 30, 6), 1);
    for (int line = 1; line <= 12; ++line) {
        s.write("line " + std::to_string(line) +
                std::string(static_cast<std::size_t>(line) * 5, '.'));
        e.feed(p.update(s));
        EXPECT_NE(topShown(s, e, 30, 6), 0) << "line " << line;
        s.write("\r\n");
        e.feed(p.update(s));
        EXPECT_NE(topShown(s, e, 30, 6), 0) << "after line " << line;
    }
    EXPECT_EQ(topShown(s, e, 30, 6), 8);
    s.write("0.01");
    s.write("\b \b");
    e.feed(p.update(s));
    EXPECT_EQ(topShown(s, e, 30, 6), 8);

    e.resize(80, 25);
    p.resize(80, 25);
    e.feed(p.update(s));
    expectSamePicture(s, e);
}

// Terminals of every shape, down to a single cell: after each paint the
// terminal shows consecutive model rows, clipped, with the cursor's row.
TEST(PainterResize, EveryShapeOfTerminalShowsWhatFits) {
    const std::pair<int, int> shapes[] = {{1, 1}, {1, 25}, {80, 1}, {79, 24}, {2, 3}, {81, 26}};
    for (const auto& [columns, rows] : shapes) {
        Screen s = fullResults();
        Painter p;
        p.resize(columns, rows);
        Emulator e(columns, rows);
        const int visibleColumns = std::min(columns, 80);
        const int visibleRows = std::min(rows, 25);
        // Each step's text; an empty one clears the model.
        for (const std::string& text :
             {std::string("2\r\n"), std::string(), std::string("a line longer than some are wide"),
              std::string("\r\n\r\n\r\nthree lines on")}) {
            if (text.empty()) {
                s.clear();
            } else {
                s.write(text);
            }
            e.feed(p.update(s));
            EXPECT_NE(topShown(s, e, visibleColumns, visibleRows), 0)
                << columns << " x " << rows << " after \"" << text << "\"";
        }
        s.write(std::string(200, 'w'));
        e.feed(p.update(s));
        EXPECT_NE(topShown(s, e, visibleColumns, visibleRows), 0) << columns << " x " << rows;
    }
}

// A terminal larger than the model shows the model in its top-left corner;
// one that gives no size is taken to be the model's.
TEST(PainterResize, ALargerOrUnsizedTerminalShowsTheWholeModel) {
    for (const auto& [columns, rows] : {std::pair{100, 40}, std::pair{0, 0}}) {
        Screen s(40, 10);
        s.write(std::string(40 * 9, 'x') + "prompt:");
        Painter p;
        p.resize(columns, rows);
        Emulator e(columns > 0 ? columns : 40, rows > 0 ? rows : 10);
        e.feed(p.update(s));
        expectSamePicture(s, e);
        for (int r = s.rows() + 1; r <= rows; ++r) {
            EXPECT_EQ(e.row(r), "") << "row " << r;
        }
    }
}

}  // namespace
}  // namespace kyvadlo
