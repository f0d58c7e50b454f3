/*
 * Emulates a small terminal in memory and checks the byte stream that draws on it. feed splits the
 * bytes into characters, line moves and escapes and hands them to glyph, motion and control, which
 * change one shared state: the cell grid, the cursor, a pending wrap and two modes. That state
 * carries over from one feed to the next, so a stream that sends only differences still adds up to
 * a whole picture. expectShows then compares this picture with a Screen through expectedGlyph,
 * which makes sense only once a paint has been fed in full.
 */
#include "fuzz/TerminalCheck.h"

#include <algorithm>
#include <string>

#include "fuzz/FuzzInput.h"

namespace kyvadlo::fuzz {

namespace {

// A cell that no byte has drawn yet; the first paint must clear it.
constexpr char32_t neverDrawn = 0xFFFD;

// Shows at most the first 64 bytes, so a failure message stays short; ESC [ H becomes "1b 5b 48 ".
std::string hexBytes(std::string_view bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes.substr(0, 64)) {
        // A plain char may be negative from 0x80 up, and its shifted value would then index before
        // the table.
        const auto c = static_cast<unsigned char>(ch);
        out += hex[c >> 4];
        out += hex[c & 15];
        out += ' ';
    }
    return out;
}

}  // namespace

// Codes 0 to 31, 127 to 159 and the surrogates become a question mark: 7 gives '?', while 0xE9
// stays itself.
char32_t expectedGlyph(ScreenCode code) {
    if ((code >= 32 && code <= 126) || (code >= 160 && (code < 0xD800 || code > 0xDFFF))) {
        return code;
    }
    return '?';
}

// Cells lie row after row while positions count from 1: with 80 columns, column 3 of row 2 is cell
// (2 - 1) * 80 + 2 = 82.
TerminalCheck::TerminalCheck(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      cells_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), neverDrawn) {}

// No partial sequence is kept between calls, so an escape or a character split over two calls
// fails as cut short.
void TerminalCheck::feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 32 && b <= 126) {
            glyph(b);
            ++i;
        } else if (b == 0x07) {
            ++i;  // the beep
        } else if (b == '\r' || b == '\n' || b == '\b') {
            motion(static_cast<char>(b));
            ++i;
        } else if (b == 0x1b) {
            // ESC [ parameters final: the only escapes the painter uses.
            std::size_t j = i + 1;
            FUZZ_CHECK(j < bytes.size() && bytes[j] == '[',
                       "escape without '[': " + hexBytes(bytes.substr(i)));
            ++j;
            while (j < bytes.size() &&
                   ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?')) {
                ++j;
            }
            FUZZ_CHECK(j < bytes.size(), "escape cut short: " + hexBytes(bytes.substr(i)));
            // The slice includes the final byte, which the check above has shown to exist, so
            // control gets at least three bytes.
            control(bytes.substr(i, j + 1 - i));
            i = j + 1;
        } else if (b >= 0xc2 && b <= 0xef) {
            // A character in UTF-8 of two or three bytes, as the painter
            // writes every code from 160 up.
            const std::size_t length = b < 0xe0 ? 2 : 3;
            FUZZ_CHECK(i + length <= bytes.size(), "UTF-8 cut short: " + hexBytes(bytes.substr(i)));
            // The lead byte gives its low five or four bits and each later byte six more: C3 A9
            // gives 3, then 3 * 64 + 0x29 = 0xE9.
            char32_t c = b & (length == 2 ? 0x1f : 0x0f);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(bytes[i + k]);
                FUZZ_CHECK((next & 0xc0) == 0x80, "bad UTF-8: " + hexBytes(bytes.substr(i)));
                c = (c << 6) | (next & 0x3f);
            }
            FUZZ_CHECK(c >= 0xa0, "a C1 control in UTF-8: " + hexBytes(bytes.substr(i)));
            // Two-byte forms need no such test, since a lead byte from C2 up already gives at
            // least 0x80. E0 82 A9 would give 0xA9 and fails here.
            FUZZ_CHECK(length == 2 || c >= 0x800, "overlong UTF-8: " + hexBytes(bytes.substr(i)));
            FUZZ_CHECK(c < 0xd800 || c > 0xdfff,
                       "a surrogate in UTF-8: " + hexBytes(bytes.substr(i)));
            glyph(c);
            i += length;
        } else {
            // This branch does not advance i, so the loop relies on a failed check not returning.
            FUZZ_CHECK(false, "a control or stray byte reached the terminal: " +
                                  hexBytes(bytes.substr(i)));
        }
    }
}

void TerminalCheck::control(std::string_view s) {
    if (s == "\x1b[0m") {
        return;
    }
    if (s == "\x1b[H") {
        column_ = 1;
        row_ = 1;
        pendingWrap_ = false;
        return;
    }
    // Only the cells change; the cursor and a pending wrap stay as they were.
    if (s == "\x1b[2J") {
        std::fill(cells_.begin(), cells_.end(), U' ');
        return;
    }
    if (s == "\x1b[?7l" || s == "\x1b[?7h") {
        // The mode letter is at index 4 after ESC, [, ? and 7; the two-digit 25 below moves it to
        // index 5.
        autowrap_ = s[4] == 'h';
        pendingWrap_ = false;
        return;
    }
    if (s == "\x1b[?25l" || s == "\x1b[?25h") {
        cursorShown_ = s[5] == 'h';
        return;
    }
    if (s == "\x1b[K") {
        // During a pending wrap column_ still names the last column, so the erase would wipe the
        // glyph just drawn there.
        FUZZ_CHECK(!pendingWrap_, "an erase at a pending wrap");
        const auto line = cells_.begin() + (row_ - 1) * columns_;
        std::fill(line + (column_ - 1), line + columns_, U' ');
        return;
    }
    // Drops ESC [ in front and the final byte behind. A question mark left here belongs to no mode
    // handled above and fails the next check.
    const std::string params(s.substr(2, s.size() - 3));
    FUZZ_CHECK(params.find_first_not_of("0123456789;") == std::string::npos,
               "unknown escape: " + hexBytes(s));
    if (s.back() == 'C') {
        // Forward, never from an unknown place nor past the last column.
        FUZZ_CHECK(params.find(';') == std::string::npos && !pendingWrap_,
                   "malformed cursor forward: " + hexBytes(s));
        const int count = params.empty() ? 1 : std::stoi(params);
        // With 80 columns, a move of 5 from column 75 is accepted and from column 76 is not.
        FUZZ_CHECK(count >= 1 && column_ + count <= columns_,
                   "cursor sent off the screen: forward " + params);
        column_ += count;
        return;
    }
    FUZZ_CHECK(s.back() == 'H', "unknown escape: " + hexBytes(s));
    // ESC [ row H or ESC [ row ; column H, with row or column 1 left out.
    const std::size_t semicolon = params.find(';');
    // "5" means row 5, column 1, and "3;7" row 3, column 7. Empty parameters, "5;", ";7" and
    // "1;2;3" all fail, so stoi below always gets digits.
    const bool oneNumber = semicolon == std::string::npos && !params.empty();
    const bool twoNumbers = semicolon != std::string::npos && semicolon > 0 &&
                            semicolon + 1 < params.size() &&
                            params.find(';', semicolon + 1) == std::string::npos;
    FUZZ_CHECK(oneNumber || twoNumbers, "malformed cursor move: " + hexBytes(s));
    const int row = std::stoi(params.substr(0, semicolon));
    const int column = semicolon == std::string::npos ? 1 : std::stoi(params.substr(semicolon + 1));
    FUZZ_CHECK(row >= 1 && row <= rows_ && column >= 1 && column <= columns_,
               "cursor sent off the screen: " + params);
    row_ = row;
    column_ = column;
    pendingWrap_ = false;
}

// CR, LF and BS as the painter's cheap moves. A line feed must never
// scroll the picture, nor any move start from an unknown place.
void TerminalCheck::motion(char code) {
    // A carriage return is allowed even at a pending wrap, because it leads to column 1 of the
    // same row either way.
    if (code == '\r') {
        column_ = 1;
        pendingWrap_ = false;
        return;
    }
    FUZZ_CHECK(!pendingWrap_, "a relative move from the last column");
    if (code == '\n') {
        FUZZ_CHECK(row_ < rows_, "a line feed scrolled the picture");
        ++row_;
        return;
    }
    FUZZ_CHECK(column_ > 1, "a back space in the first column");
    --column_;
}

// The wrap waits for the next glyph, so filling the bottom right cell does not scroll by itself;
// one more glyph would.
void TerminalCheck::glyph(char32_t c) {
    if (pendingWrap_) {
        column_ = 1;
        lineFeed();
        pendingWrap_ = false;
    }
    cells_[static_cast<std::size_t>(row_ - 1) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column_ - 1)] = c;
    // With autowrap off the cursor stays in the last column with no wrap pending, and a further
    // glyph overwrites that cell.
    if (column_ < columns_) {
        ++column_;
    } else if (autowrap_) {
        pendingWrap_ = true;
    }
}

// Unlike a line feed byte, which motion refuses on the last row, a wrap there scrolls: the top row
// is lost and a blank one enters below.
void TerminalCheck::lineFeed() {
    if (row_ < rows_) {
        ++row_;
        return;
    }
    const auto width = static_cast<std::ptrdiff_t>(columns_);
    // The ranges overlap, which is fine for a forward move to an earlier place. With a single row
    // nothing moves and the fill blanks it.
    std::move(cells_.begin() + width, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width, cells_.end(), U' ');
}

void TerminalCheck::expectShows(const Screen& screen) const {
    // The loops below use this object's size for both grids, so the sizes must agree first.
    FUZZ_CHECK(screen.columns() == columns_ && screen.rows() == rows_, "screen size changed");
    const int column = screen.cursorColumn();
    const int row = screen.cursorRow();
    FUZZ_CHECK(column >= 1 && column <= columns_ && row >= 1 && row <= rows_,
               "the model's cursor is off the screen: column " + std::to_string(column) + ", row " +
                   std::to_string(row));
    for (int r = 1; r <= rows_; ++r) {
        for (int c = 1; c <= columns_; ++c) {
            const char32_t shown =
                cells_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns_) +
                       static_cast<std::size_t>(c - 1)];
            const char32_t wanted = expectedGlyph(screen.cell(c, r));
            FUZZ_CHECK(shown == wanted, "the terminal shows U+" + std::to_string(shown) +
                                            " at column " + std::to_string(c) + ", row " +
                                            std::to_string(r) + " where the model has code " +
                                            std::to_string(screen.cell(c, r)));
        }
    }
    // A pending wrap fails even when the coordinates match, since the next glyph would land
    // elsewhere than the cursor says.
    FUZZ_CHECK(column_ == column && row_ == row && !pendingWrap_,
               "terminal cursor at column " + std::to_string(column_) + ", row " +
                   std::to_string(row_) + ", the model's at column " + std::to_string(column) +
                   ", row " + std::to_string(row));
    FUZZ_CHECK(autowrap_ && cursorShown_, "the terminal is left with autowrap or cursor off");
}

}  // namespace kyvadlo::fuzz
