/*
 * Keeps a grid of character codes, stored row after row in one vector, and a cursor that says
 * where the next code goes. Text is split into codes, and each passes through the single-code
 * write, which stores it or moves the cursor; a move below the last row scrolls the grid. Every
 * cursor move clamps, wraps or scrolls before it returns, so the cursor stays inside the grid and
 * a store needs no bounds check.
 */
#include "console/Screen.h"

#include <algorithm>
#include <utility>

namespace kyvadlo {

namespace {

constexpr ScreenCode blank = ' ';
constexpr ScreenCode carriageReturn = 13;
constexpr ScreenCode lineFeedCode = 10;
constexpr ScreenCode backspace = 8;
constexpr ScreenCode bell = 7;

// The size test comes first, so a sequence cut off by the end of the text counts as none and
// nothing past the end is read.
bool continues(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The character of the UTF-8 sequence of two or three bytes at `at` and its
// length; 0 for a length where none starts there (an ASCII byte, a byte of
// another code, an overlong form, a surrogate).
std::pair<ScreenCode, std::size_t> sequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(text[i]));
    };
    const unsigned lead = byte(at);
    // C0 and C1 could only encode codes below 0x80, so they start no sequence. C3 A9 gives (3 <<
    // 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF && continues(text, at + 1)) {
        return {static_cast<ScreenCode>(((lead & 0x1F) << 6) | (byte(at + 1) & 0x3F)), 2};
    }
    if (lead >= 0xE0 && lead <= 0xEF && continues(text, at + 1) && continues(text, at + 2)) {
        const unsigned code =
            ((lead & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
        if (code >= 0x800 && (code < 0xD800 || code > 0xDFFF)) {
            return {static_cast<ScreenCode>(code), 3};
        }
    }
    return {0, 0};
}

void appendUtf8(std::string& out, ScreenCode code) {
    if (code < 0x100) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

// The cells are sized from the clamped members, which works because columns_ and rows_ are
// declared before cells_.
Screen::Screen(int columns, int rows)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), blank) {}

// The beep count stays: the painter compares it with the number it has sent.
void Screen::clear() {
    std::fill(cells_.begin(), cells_.end(), blank);
    column_ = 1;
    row_ = 1;
}

void Screen::write(ScreenCode code) {
    switch (code) {
        case carriageReturn:
            column_ = 1;
            return;
        case lineFeedCode:
            lineFeed();
            return;
        case backspace:
            column_ = std::max(column_ - 1, 1);
            return;
        case bell:
            ++beeps_;
            return;
        default:
            break;
    }
    cells_[index(column_, row_)] = code;
    // The wrap happens at once: after a glyph in the last column the cursor is already on the next
    // line, so a CR LF that follows a full line leaves an empty one.
    if (++column_ > columns_) {
        column_ = 1;
        lineFeed();
    }
}

void Screen::write(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Most texts are ASCII, a byte a character.
        if (const auto byte = static_cast<unsigned char>(text[at]); byte < 0x80) {
            write(static_cast<ScreenCode>(byte));
            ++at;
            continue;
        }
        const auto [code, length] = sequenceAt(text, at);
        if (length == 0) {
            // Only one byte is consumed, so a valid sequence may start at the very next one.
            write(static_cast<ScreenCode>(static_cast<unsigned char>(text[at])));
            ++at;
        } else {
            write(code);
            at += length;
        }
    }
}

ScreenCode Screen::cell(int column, int row) const {
    return cells_[index(column, row)];
}

std::string Screen::row(int r) const {
    const ScreenCode* cells = rowCells(r);
    int last = columns_;
    while (last > 0 && cells[last - 1] == blank) {
        --last;
    }
    std::string line;
    for (int c = 0; c < last; ++c) {
        appendUtf8(line, cells[c]);
    }
    return line;
}

std::string Screen::text() const {
    std::string all;
    for (int r = 1; r <= rows_; ++r) {
        all += row(r);
        all += '\n';
    }
    // With nothing but line ends the search gives npos, and npos + 1 is 0, so all is erased.
    all.erase(all.find_last_not_of('\n') + 1);
    return all;
}

// On the last line the whole picture moves up and a blank line comes in.
void Screen::lineFeed() {
    if (row_ < rows_) {
        ++row_;
        return;
    }
    const auto width = static_cast<std::ptrdiff_t>(columns_);
    // With a single row this moves nothing, and the fill blanks that row.
    std::move(cells_.begin() + width, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width, cells_.end(), blank);
}

}  // namespace kyvadlo
