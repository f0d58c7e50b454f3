#pragma once

#include <string>
#include <vector>

#include "console/Screen.h"

namespace kyvadlo {

// Copies the screen model onto a terminal. It remembers what the terminal
// shows and produces the bytes that bring it up to date: only the cells that
// changed, each reached by the cheapest of a cursor move, CR LF and writing
// the cells on the way, then the cursor where the model has it. The model's
// codes never reach the terminal as control bytes.
//
// A terminal smaller than the model shows what fits: each visible row a
// clipped copy of a model row, the rows scrolled just far enough to keep the
// cursor's row in view. The model itself keeps its size.
class Painter {
public:
    // The bytes for one paint, meant for one write; empty when the terminal
    // already shows the model. The first update clears the terminal.
    std::string update(const Screen& screen);
    // Forgets what the terminal shows: the next update clears it and draws
    // the whole picture (after something else drew on it).
    void invalidate() { valid_ = false; }
    // The terminal's size in characters after a window change (0 or less
    // where the terminal does not say: taken to be the model's). The next
    // update clears the terminal and draws what fits.
    void resize(int columns, int rows);

    // What the terminal shows and where its cursor is, in visible cells.
    struct Shown {
        std::vector<ScreenCode> cells;  // the visible columns of each visible row
        int column = 1;
        int row = 1;
        bool columnKnown = true;  // false after a glyph in the terminal's last column
    };
    // Which part of the model the terminal shows.
    struct View {
        int columns = 0;     // visible: the model's and the terminal's smaller
        int rows = 0;        // visible
        int top = 1;         // the model row on the terminal's first row
        int lastColumn = 0;  // the terminal's own: a glyph there needs autowrap off
        bool operator==(const View&) const = default;
    };

private:
    View viewFor(const Screen& screen) const;

    bool valid_ = false;
    int terminalColumns_ = 0;
    int terminalRows_ = 0;
    View view_;
    Shown shown_;
    unsigned beepsSent_ = 0;
};

// What the terminal gets for one cell's code: 32..126 as they are, 160 and
// beyond as the character in UTF-8, every other code as '?'.
void appendGlyph(std::string& out, ScreenCode code);

}  // namespace kyvadlo
