#include "console/Painter.h"

#include <algorithm>
#include <string_view>

namespace kyvadlo {

namespace {

constexpr std::string_view resetAndClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view homeAndClear = "\x1b[H\x1b[2J";
constexpr std::string_view hideCursor = "\x1b[?25l";
constexpr std::string_view showCursor = "\x1b[?25h";
constexpr std::string_view autowrapOff = "\x1b[?7l";
constexpr std::string_view autowrapOn = "\x1b[?7h";
constexpr std::string_view eraseToLineEnd = "\x1b[K";
constexpr ScreenCode blank = ' ';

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

std::size_t digitCount(int n) {
    std::size_t count = 1;
    for (; n >= 10; n /= 10) {
        ++count;
    }
    return count;
}

// ESC [ row ; column H, leaving out what the terminal takes as 1 anyway.
void appendPosition(std::string& out, int column, int row) {
    out += "\x1b[";
    if (row != 1 || column != 1) {
        appendNumber(out, row);
    }
    if (column != 1) {
        out += ';';
        appendNumber(out, column);
    }
    out += 'H';
}

std::size_t positionLength(int column, int row) {
    return 3 + (row != 1 || column != 1 ? digitCount(row) : 0) +
           (column != 1 ? 1 + digitCount(column) : 0);
}

// ESC [ n C, the n left out for 1.
std::size_t forwardLength(int count) {
    return 3 + (count > 1 ? digitCount(count) : 0);
}

std::size_t glyphLength(ScreenCode code) {
    return code < 160 ? 1 : code < 0x800 ? 2 : 3;
}

// The column of the last glyph in a row, 0 when it is blank.
int lastNonBlank(const ScreenCode* cells, int columns) {
    int c = columns;
    while (c > 0 && cells[c - 1] == blank) {
        --c;
    }
    return c;
}

// One paint: the bytes that take the terminal from what it shows to the
// model's picture, with the cursor hidden only when it would jump about
// and autowrap off only when a glyph goes into the terminal's last column.
class Drawing {
public:
    Drawing(const Screen& screen, const Painter::View& view, Painter::Shown& shown)
        : screen_(screen), view_(view), shown_(shown) {}

    std::string paint();
    // The bytes spent on blanking cells: only where they outweigh a clear
    // may a cleared terminal be the cheaper start.
    std::size_t erasingBytes() const { return erasingBytes_; }

private:
    void drawRow(int r);
    void drawGlyph(int column, int row, ScreenCode code);
    // Moves the cursor by the cheapest way there. A positioning before the
    // last glyph makes the cursor jump about: that paint hides it.
    void moveTo(int column, int row, bool final);
    // From `from` to `column` on visible row `row`: back spaces, or writing
    // the cells on the way or a cursor forward, whichever is shorter.
    std::size_t alongLength(int from, int column, int row) const;
    void appendAlong(int from, int column, int row);
    // The glyphs of a row's cells from `from` up to `column`, counted up to
    // just past `limit` bytes.
    std::size_t writtenLength(int from, int column, int row, std::size_t limit) const;

    const ScreenCode* modelRow(int r) const { return screen_.rowCells(view_.top + r - 1); }
    ScreenCode* shownRow(int r) {
        return shown_.cells.data() + static_cast<std::size_t>(r - 1) * width();
    }
    std::size_t width() const { return static_cast<std::size_t>(view_.columns); }

    const Screen& screen_;
    const Painter::View& view_;
    Painter::Shown& shown_;
    std::string out_;
    bool jumped_ = false;
    bool wrapOff_ = false;
    std::size_t erasingBytes_ = 0;
};

std::string Drawing::paint() {
    for (int r = 1; r <= view_.rows; ++r) {
        drawRow(r);
    }
    const bool jumped = jumped_;
    moveTo(std::min(screen_.cursorColumn(), view_.columns), screen_.cursorRow() - view_.top + 1,
           true);
    std::string bytes;
    if (jumped) {
        bytes += hideCursor;
    }
    bytes += out_;
    if (wrapOff_) {
        bytes += autowrapOn;
    }
    if (jumped) {
        bytes += showCursor;
    }
    return bytes;
}

void Drawing::drawRow(int r) {
    const ScreenCode* cells = modelRow(r);
    ScreenCode* shown = shownRow(r);
    // Most rows are unchanged between two paints.
    if (std::equal(cells, cells + width(), shown)) {
        return;
    }
    const int columns = view_.columns;
    int lastModel = -1;  // found when a blank is first to be drawn
    for (int c = 1; c <= columns; ++c) {
        if (shown[c - 1] == cells[c - 1]) {
            continue;
        }
        if (cells[c - 1] == blank) {
            ++erasingBytes_;
            if (lastModel < 0) {
                lastModel = lastNonBlank(cells, columns);
            }
            // A row that is blank from here on: one erase beats four blanks.
            if (c > lastModel &&
                lastNonBlank(shown, columns) - c + 1 > static_cast<int>(eraseToLineEnd.size())) {
                moveTo(c, r, false);
                out_ += eraseToLineEnd;
                erasingBytes_ += eraseToLineEnd.size();
                std::fill(shown + (c - 1), shown + columns, blank);
                return;
            }
        }
        drawGlyph(c, r, cells[c - 1]);
        shown[c - 1] = cells[c - 1];
    }
}

void Drawing::drawGlyph(int column, int row, ScreenCode code) {
    // Most glyphs follow the one before.
    if (!shown_.columnKnown || shown_.column != column || shown_.row != row) {
        moveTo(column, row, false);
    }
    // With autowrap off the bottom-right cell never scrolls the picture.
    if (column == view_.lastColumn && !wrapOff_) {
        out_ += autowrapOff;
        wrapOff_ = true;
    }
    appendGlyph(out_, code);
    // Terminals differ in where the cursor stays after the last column.
    shown_.columnKnown = column < view_.lastColumn;
    shown_.column = column + 1;
}

void Drawing::moveTo(int column, int row, bool final) {
    if (shown_.columnKnown && shown_.column == column && shown_.row == row) {
        return;
    }
    // On a tie, line feeds and moves along the row keep the cursor on its
    // way, where a positioning makes it jump; a line's start is reached by
    // CR LF, as on a typewriter.
    enum class Way { position, lineFeeds, carriageReturn };
    Way way = Way::position;
    std::size_t best = positionLength(column, row);
    if (row >= shown_.row) {
        const auto down = static_cast<std::size_t>(row - shown_.row);
        const std::size_t viaReturn = 1 + down + alongLength(1, column, row);
        if (column == 1 && viaReturn <= best) {
            way = Way::carriageReturn;
            best = viaReturn;
        }
        if (shown_.columnKnown) {
            const std::size_t viaFeeds = down + alongLength(shown_.column, column, row);
            if (viaFeeds < best || (viaFeeds == best && way == Way::position)) {
                way = Way::lineFeeds;
                best = viaFeeds;
            }
        }
        if (viaReturn < best || (viaReturn == best && way == Way::position)) {
            way = Way::carriageReturn;
        }
    }
    switch (way) {
        case Way::position:
            appendPosition(out_, column, row);
            jumped_ = jumped_ || !final;
            break;
        case Way::lineFeeds:
            out_.append(static_cast<std::size_t>(row - shown_.row), '\n');
            appendAlong(shown_.column, column, row);
            break;
        case Way::carriageReturn:
            out_ += '\r';
            out_.append(static_cast<std::size_t>(row - shown_.row), '\n');
            appendAlong(1, column, row);
            break;
    }
    shown_.column = column;
    shown_.row = row;
    shown_.columnKnown = true;
}

std::size_t Drawing::alongLength(int from, int column, int row) const {
    if (from >= column) {
        return static_cast<std::size_t>(from - column);
    }
    const std::size_t forward = forwardLength(column - from);
    return std::min(forward, writtenLength(from, column, row, forward));
}

void Drawing::appendAlong(int from, int column, int row) {
    if (from >= column) {
        out_.append(static_cast<std::size_t>(from - column), '\b');
        return;
    }
    if (writtenLength(from, column, row, forwardLength(column - from)) <
        forwardLength(column - from)) {
        // The cells on the way show the model already: writing them again
        // only moves the cursor.
        const ScreenCode* cells = modelRow(row);
        for (int c = from; c < column; ++c) {
            appendGlyph(out_, cells[c - 1]);
        }
        return;
    }
    out_ += "\x1b[";
    if (column - from > 1) {
        appendNumber(out_, column - from);
    }
    out_ += 'C';
}

std::size_t Drawing::writtenLength(int from, int column, int row, std::size_t limit) const {
    const ScreenCode* cells = modelRow(row);
    std::size_t length = 0;
    for (int c = from; c < column && length <= limit; ++c) {
        length += glyphLength(cells[c - 1]);
    }
    return length;
}

Painter::Shown blankShown(const Painter::View& view) {
    Painter::Shown shown;
    shown.cells.assign(static_cast<std::size_t>(view.columns) * static_cast<std::size_t>(view.rows),
                       blank);
    return shown;
}

}  // namespace

void appendGlyph(std::string& out, ScreenCode code) {
    if (code >= 32 && code <= 126) {
        out += static_cast<char>(code);
    } else if (code >= 160 && code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code >= 0x800 && (code < 0xD800 || code > 0xDFFF)) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += '?';
    }
}

void Painter::resize(int columns, int rows) {
    terminalColumns_ = columns;
    terminalRows_ = rows;
    valid_ = false;
}

Painter::View Painter::viewFor(const Screen& screen) const {
    View view;
    const bool sized = terminalColumns_ > 0 && terminalRows_ > 0;
    view.columns = sized ? std::min(screen.columns(), terminalColumns_) : screen.columns();
    view.rows = sized ? std::min(screen.rows(), terminalRows_) : screen.rows();
    view.lastColumn = sized ? terminalColumns_ : screen.columns();
    // The rows stay where they were unless the cursor's row would leave the view.
    view.top = std::clamp(view_.top, 1, screen.rows() - view.rows + 1);
    view.top = std::clamp(view.top, screen.cursorRow() - view.rows + 1, screen.cursorRow());
    return view;
}

std::string Painter::update(const Screen& screen) {
    const View view = viewFor(screen);
    std::string out;
    if (!valid_ || view.columns != view_.columns || view.rows != view_.rows ||
        view.lastColumn != view_.lastColumn) {
        shown_ = blankShown(view);
        out = resetAndClear;
        out += Drawing(screen, view, shown_).paint();
        valid_ = true;
    } else {
        Shown changed = shown_;
        Drawing drawing(screen, view, changed);
        out = drawing.paint();
        // A picture mostly new is cheaper drawn on a cleared terminal.
        if (drawing.erasingBytes() > homeAndClear.size()) {
            Shown fresh = blankShown(view);
            std::string redraw(homeAndClear);
            redraw += Drawing(screen, view, fresh).paint();
            if (redraw.size() < out.size()) {
                out = std::move(redraw);
                changed = std::move(fresh);
            }
        }
        shown_ = std::move(changed);
    }
    view_ = view;
    for (; beepsSent_ < screen.beeps(); ++beepsSent_) {
        out += '\a';
    }
    return out;
}

}  // namespace kyvadlo
