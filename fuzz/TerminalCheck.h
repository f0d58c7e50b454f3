#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"

namespace kyvadlo::fuzz {

// A strict terminal for the painter's bytes. It accepts only what the
// painter may send (printable ASCII, Latin-1 letters in UTF-8, BEL, CR, LF
// and BS, and its own few escape sequences with positions on the screen)
// and keeps the
// picture those bytes make, so that a fuzz target can hold it against the
// screen model. Anything else is a property violation: a control byte of
// the model's text reaching the terminal, a sequence cut short, a cursor
// sent off the screen.
class TerminalCheck {
public:
    TerminalCheck(int columns, int rows);

    // The terminal's bytes, in order; every call ends on a whole sequence.
    void feed(std::string_view bytes);

    // After a paint: the picture and the cursor are the model's, and the
    // terminal is in its normal modes again (autowrap and cursor on).
    void expectShows(const Screen& screen) const;

private:
    void glyph(char32_t c);
    void control(std::string_view sequence);
    void motion(char code);
    void lineFeed();

    int columns_;
    int rows_;
    std::vector<char32_t> cells_;
    int column_ = 1;
    int row_ = 1;
    bool pendingWrap_ = false;  // a glyph went into the last column with autowrap on
    bool autowrap_ = true;
    bool cursorShown_ = true;
};

// What the terminal should show for a cell's code.
char32_t expectedGlyph(unsigned char code);

}  // namespace kyvadlo::fuzz
