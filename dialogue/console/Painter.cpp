/*
 * Turns a Screen into the terminal bytes that bring the display up to date. It compares the cells
 * with shown_, its record of what the terminal displays, and sends only the differences, then the
 * cursor and the new beeps. The record changes as the bytes are formed, so each returned string
 * must reach the terminal whole and in order.
 */
#include "dialogue/console/Painter.h"

#include <algorithm>

namespace kyvadlo {

namespace {

constexpr std::string_view resetAndClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view hideCursorNoWrap = "\x1b[?25l\x1b[?7l";
constexpr std::string_view wrapShowCursor = "\x1b[?7h\x1b[?25h";

}  // namespace

// Codes from 160 up become two UTF-8 bytes: 233 gives C3 A9. Control codes and 127 to 159 show as
// a question mark.
std::string glyphFor(unsigned char code) {
    if (code >= 32 && code <= 126) {
        return std::string(1, static_cast<char>(code));
    }
    if (code >= 160) {
        return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    }
    return "?";
}

std::string Painter::update(const Screen& screen) {
    std::string out;
    const std::size_t cellCount =
        static_cast<std::size_t>(screen.columns()) * static_cast<std::size_t>(screen.rows());
    // The width is compared as well as the size, since 80x25 and 100x20 both have 2000 cells.
    if (!valid_ || columns_ != screen.columns() || shown_.size() != cellCount) {
        out += resetAndClear;
        columns_ = screen.columns();
        shown_.assign(cellCount, ' ');
        cursorKnown_ = true;
        column_ = 1;
        row_ = 1;
        valid_ = true;
    }
    drawChanges(out, screen);
    moveTo(out, screen.cursorColumn(), screen.cursorRow());
    // beepsSent_ survives a full redraw, so old beeps do not sound again.
    for (; beepsSent_ < screen.beeps(); ++beepsSent_) {
        out += '\a';
    }
    return out;
}

void Painter::drawChanges(std::string& out, const Screen& screen) {
    bool drawing = false;
    for (int r = 1; r <= screen.rows(); ++r) {
        for (int c = 1; c <= columns_; ++c) {
            const std::size_t i =
                static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(c - 1);
            const unsigned char code = screen.cell(c, r);
            if (shown_[i] == code) {
                continue;
            }
            if (!drawing) {
                out += hideCursorNoWrap;
                drawing = true;
            }
            moveTo(out, c, r);
            out += glyphFor(code);
            shown_[i] = code;
            // With autowrap off the cursor stays on the last column; terminals
            // differ in the details, so the next cell gets an explicit move.
            cursorKnown_ = c < columns_;
            column_ = c + 1;
        }
    }
    if (drawing) {
        out += wrapShowCursor;
    }
}

// Printing a cell advances the recorded column, so neighbouring changed cells need no move between
// them.
void Painter::moveTo(std::string& out, int column, int row) {
    if (cursorKnown_ && column_ == column && row_ == row) {
        return;
    }
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    cursorKnown_ = true;
    column_ = column;
    row_ = row;
}

}  // namespace kyvadlo
