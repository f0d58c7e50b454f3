#pragma once

#include <string>
#include <vector>

#include "console/Screen.h"

namespace kyvadlo {

// Copies the screen model onto a terminal. It remembers what the terminal
// shows and produces the bytes that bring it up to date: only the cells that
// changed, drawn with autowrap off so that the bottom-right cell never
// scrolls, then the cursor where the model has it. The model's codes never
// reach the terminal as control bytes.
class Painter {
public:
    // The bytes for one paint, meant for one write; empty when the terminal
    // already shows the model. The first update clears the terminal.
    std::string update(const Screen& screen);
    // Forgets what the terminal shows: the next update clears it and draws
    // the whole picture (after a resize, or after something else drew on it).
    void invalidate() { valid_ = false; }

private:
    void moveTo(std::string& out, int column, int row);
    void drawChanges(std::string& out, const Screen& screen);

    bool valid_ = false;
    int columns_ = 0;
    std::vector<unsigned char> shown_;  // codes as the terminal shows them
    bool cursorKnown_ = false;
    int column_ = 1;  // where the terminal's cursor is, when known
    int row_ = 1;
    unsigned beepsSent_ = 0;
};

// What the terminal gets for one cell's code: 32..126 as they are, 160..255
// as the Latin-1 character in UTF-8, every other code as '?'.
void appendGlyph(std::string& out, unsigned char code);

}  // namespace kyvadlo
