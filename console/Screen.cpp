/*
 * Keeps a grid of character codes row by row in one array and applies written codes at the cursor.
 * Text passes code by code through the single-code write, which wraps and scrolls through the line
 * feed. The cursor stays inside the grid between calls, so storing needs no bounds check.
 */
#include "console/Screen.h"

#include <algorithm>

namespace kyvadlo {

namespace {

constexpr unsigned char blank = ' ';
constexpr unsigned char carriageReturn = 13;
constexpr unsigned char lineFeedCode = 10;
constexpr unsigned char backspace = 8;
constexpr unsigned char bell = 7;

}  // namespace

// Sizes below 1 become 1, so the cursor's starting cell exists.
Screen::Screen(int columns, int rows)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), blank) {}

void Screen::clear() {
    std::fill(cells_.begin(), cells_.end(), blank);
    column_ = 1;
    row_ = 1;
}

void Screen::write(unsigned char code) {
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
    // Wrapping is immediate: with 80 columns, a code stored in column 80 of the bottom row scrolls
    // at once.
    if (++column_ > columns_) {
        column_ = 1;
        lineFeed();
    }
}

void Screen::write(std::string_view text) {
    for (char c : text) {
        write(static_cast<unsigned char>(c));
    }
}

unsigned char Screen::cell(int column, int row) const {
    return cells_[index(column, row)];
}

std::string Screen::row(int r) const {
    const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(index(1, r));
    std::string line(begin, begin + columns_);
    // In a blank row the search gives npos, and npos + 1 wraps to 0, erasing the whole line.
    line.erase(line.find_last_not_of(static_cast<char>(blank)) + 1);
    return line;
}

std::string Screen::text() const {
    std::string all;
    for (int r = 1; r <= rows_; ++r) {
        all += row(r);
        all += '\n';
    }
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
    // A forward move is right for this overlap, as the destination starts first.
    std::move(cells_.begin() + width, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width, cells_.end(), blank);
}

}  // namespace kyvadlo
