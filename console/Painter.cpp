#include "console/Painter.h"

#include <algorithm>

namespace kyvadlo {

namespace {

constexpr std::string_view resetAndClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view hideCursorNoWrap = "\x1b[?25l\x1b[?7l";
constexpr std::string_view wrapShowCursor = "\x1b[?7h\x1b[?25h";

// Decimal digits of a positive number, without a temporary string.
void appendNumber(std::string& out, int n) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) {
        out += digits[--count];
    }
}

}  // namespace

void appendGlyph(std::string& out, unsigned char code) {
    if (code >= 32 && code <= 126) {
        out += static_cast<char>(code);
    } else if (code >= 160) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += '?';
    }
}

std::string Painter::update(const Screen& screen) {
    std::string out;
    const std::size_t cellCount =
        static_cast<std::size_t>(screen.columns()) * static_cast<std::size_t>(screen.rows());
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
    for (; beepsSent_ < screen.beeps(); ++beepsSent_) {
        out += '\a';
    }
    return out;
}

void Painter::drawChanges(std::string& out, const Screen& screen) {
    bool drawing = false;
    const auto width = static_cast<std::size_t>(columns_);
    for (int r = 1; r <= screen.rows(); ++r) {
        const unsigned char* cells = screen.rowCells(r);
        unsigned char* shown = shown_.data() + static_cast<std::size_t>(r - 1) * width;
        // Most rows are unchanged between two paints.
        if (std::equal(cells, cells + width, shown)) {
            continue;
        }
        for (int c = 1; c <= columns_; ++c) {
            const unsigned char code = cells[c - 1];
            unsigned char& was = shown[c - 1];
            if (was == code) {
                continue;
            }
            if (!drawing) {
                out += hideCursorNoWrap;
                drawing = true;
            }
            moveTo(out, c, r);
            appendGlyph(out, code);
            was = code;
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

void Painter::moveTo(std::string& out, int column, int row) {
    if (cursorKnown_ && column_ == column && row_ == row) {
        return;
    }
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
    cursorKnown_ = true;
    column_ = column;
    row_ = row;
}

}  // namespace kyvadlo
