#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo {

// The console's picture: a grid of 8-bit character codes and a cursor, with
// the program's own writing rules. It never paints itself; the painter reads
// it, and tests read it through its text form.
class Screen {
public:
    // Columns and lines are counted from 1 at the top-left corner.
    Screen(int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Blanks everywhere, cursor to column 1, line 1.
    void clear();
    // One code at the cursor: CR, LF, BS and BEL act, every other code is
    // stored and the cursor moves right, wrapping and scrolling.
    void write(unsigned char code);
    void write(std::string_view text);

    // The code in a cell; column 1..columns(), row 1..rows().
    unsigned char cell(int column, int row) const;
    // The codes of row r, all columns, blanks included.
    const unsigned char* rowCells(int r) const { return cells_.data() + index(1, r); }
    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    // How many beeps have been written since the start; the painter sends
    // the ones it has not sent yet.
    unsigned beeps() const { return beeps_; }

    // One line as its codes, trailing blanks removed.
    std::string row(int r) const;
    // Every line as row() gives it, joined by '\n', trailing empty lines
    // removed.
    std::string text() const;

private:
    void lineFeed();
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column - 1);
    }

    int columns_;
    int rows_;
    std::vector<unsigned char> cells_;
    int column_ = 1;
    int row_ = 1;
    unsigned beeps_ = 0;
};

}  // namespace kyvadlo
