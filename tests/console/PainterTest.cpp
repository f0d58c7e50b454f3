#include "console/Painter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/Screen.h"
#include "tests/support/Emulator.h"

namespace kyvadlo {
namespace {

// The characters a stream prints, its CSI sequences taken out.
std::string printedText(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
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
    s.write("Matematicky aparat a/n...");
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
    s.write("Rychlst strely vs:");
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

TEST(Painter, AutowrapIsBackOnAfterEveryPaint) {
    Screen s(80, 25);
    Painter p;
    for (const char* text : {"first", "\r\nsecond", "\rS"}) {
        s.write(text);
        const std::string bytes = p.update(s);
        const auto off = bytes.rfind("\x1b[?7l");
        ASSERT_NE(off, std::string::npos) << text;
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

TEST(Painter, ABeepIsSentOnce) {
    Screen s(80, 25);
    Painter p;
    p.update(s);
    s.write("\a");
    EXPECT_EQ(p.update(s), "\a");
    EXPECT_EQ(p.update(s), "");
}

}  // namespace
}  // namespace kyvadlo
