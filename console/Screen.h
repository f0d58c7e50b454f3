#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo {

// One cell's character: a code up to 255 is the Latin-1 character of that
// code, as typed keys and the original's texts have it; the program's
// translated texts bring the rest of the first 65536 Unicode characters.
using ScreenCode = char16_t;

// The console's picture: a grid of character codes and a cursor, with the
// program's own writing rules. It never paints itself; the painter reads it,
// and tests read it through its text form.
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
    void write(ScreenCode code);
    // Each character of the text: a UTF-8 sequence of two or three bytes is
    // one character, every other byte its Latin-1 code.
    void write(std::string_view text);

    // The code in a cell; column 1..columns(), row 1..rows().
    ScreenCode cell(int column, int row) const;
    // The codes of row r, all columns, blanks included.
    const ScreenCode* rowCells(int r) const { return cells_.data() + index(1, r); }
    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    // How many beeps have been written since the start; the painter sends
    // the ones it has not sent yet.
    unsigned beeps() const { return beeps_; }

    // One line, trailing blanks removed: the codes up to 255 as bytes, each
    // code beyond in UTF-8.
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
    std::vector<ScreenCode> cells_;
    int column_ = 1;
    int row_ = 1;
    unsigned beeps_ = 0;
};

}  // namespace kyvadlo
