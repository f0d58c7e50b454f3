/*
 * Turns the bytes of a tracked table into deflections in radians. readTrackedSwing pushes each
 * buffer through LeadingLines, which settles which line of words is the header, into the
 * TableReader; the reader's column chooser calls layoutFromRoles or layoutFromHeader. The chooser
 * leaves its findings in local variables of readTrackedSwing, which are read only after the reader
 * has finished. The kept columns then go row by row through anglesOfRows.
 */
#include "analysis/TrackedSwing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "physics/PhysicalConstants.h"

namespace kyvadlo {
namespace {

std::string lowerCase(std::string_view word) {
    std::string lower(word);
    for (char& c : lower) {
        // The cast to unsigned char is needed because tolower is undefined for a negative char,
        // which a byte of an accented letter can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The layout of the roles found, or what it lacks.
std::variant<TrackedLayout, TrackedProblem> layoutOf(
    const std::vector<std::optional<std::size_t>>& columnOf) {
    const auto at = [&](TrackedRole role) { return columnOf[static_cast<std::size_t>(role)]; };
    // One coordinate alone does not count as a position: time, x and an angle give an angle
    // layout, and x is ignored.
    const bool position = at(TrackedRole::x) && at(TrackedRole::y);
    if (!at(TrackedRole::time) || (!position && !at(TrackedRole::angle))) {
        return TrackedProblem{TrackedProblemKind::incomplete};
    }
    if (position && at(TrackedRole::angle)) {
        return TrackedProblem{TrackedProblemKind::mixed};
    }
    TrackedLayout layout{*at(TrackedRole::time), {}, {}, {}};
    if (position) {
        layout.x = at(TrackedRole::x);
        layout.y = at(TrackedRole::y);
    } else {
        layout.angle = at(TrackedRole::angle);
    }
    return layout;
}

// Must equal the number of TrackedRole values, since each role's value is used as an index into
// columnOf.
constexpr std::size_t roleCount = 4;

}  // namespace

std::optional<TrackedRole> roleNamed(std::string_view word) {
    // The accented spellings are compared as UTF-8 bytes. The literal ending in "as" is split
    // because the \x escape would otherwise take the a as a further hex digit.
    const std::string key = lowerCase(word);
    // The English names trackers use, and the Czech ones a Czech class
    // may give its columns.
    if (key == "t" || key == "time" || key == "cas" ||
        key ==
            "\xC4\x8D"
            "as") {
        return TrackedRole::time;
    }
    if (key == "x") {
        return TrackedRole::x;
    }
    if (key == "y") {
        return TrackedRole::y;
    }
    if (key == "angle" || key == "theta" || key == "uhel" ||
        key ==
            "\xC3\xBA"
            "hel") {
        return TrackedRole::angle;
    }
    return std::nullopt;
}

// Strict, unlike layoutFromHeader: an unknown or repeated word is refused at once. An empty word
// still uses up its column, so an empty word, t, x, y put the time in column 1, x in 2 and y in 3.
std::variant<TrackedLayout, TrackedProblem> layoutFromRoles(const std::vector<std::string>& words) {
    std::vector<std::optional<std::size_t>> columnOf(roleCount);
    for (std::size_t column = 0; column < words.size(); ++column) {
        if (words[column].empty()) {
            continue;
        }
        const std::optional<TrackedRole> role = roleNamed(words[column]);
        if (!role) {
            return TrackedProblem{TrackedProblemKind::unknownRole, words[column]};
        }
        std::optional<std::size_t>& slot = columnOf[static_cast<std::size_t>(*role)];
        if (slot) {
            return TrackedProblem{TrackedProblemKind::repeatedRole, words[column]};
        }
        slot = column;
    }
    return layoutOf(columnOf);
}

std::variant<TrackedLayout, TrackedProblem> layoutFromHeader(const std::vector<std::string>& keys) {
    if (keys.empty()) {
        return TrackedProblem{TrackedProblemKind::noHeader};
    }
    // The first column of each role: a tracker may add columns of its own
    // after them (speeds, accelerations) under other names.
    std::vector<std::optional<std::size_t>> columnOf(roleCount);
    for (std::size_t column = 0; column < keys.size(); ++column) {
        const std::optional<TrackedRole> role = roleNamed(keys[column]);
        // A later column of a role already found is ignored, not refused as in layoutFromRoles.
        if (role && !columnOf[static_cast<std::size_t>(*role)]) {
            columnOf[static_cast<std::size_t>(*role)] = column;
        }
    }
    return layoutOf(columnOf);
}

std::variant<std::vector<AnglePoint>, TrackedProblem> anglesOfRows(
    const std::vector<TrackedRow>& rows, bool positions, const TrackedGeometry& geometry) {
    std::vector<AnglePoint> points;
    points.reserve(rows.size());
    for (const TrackedRow& row : rows) {
        if (!positions) {
            points.push_back({row.t, row.a / degreesPerRadian});
            continue;
        }
        const double dx = row.a - geometry.pivotX;
        // dy is made to grow upwards whichever way the file's y does. With yDown, a pivot at 0.5
        // and a ball at 1.5 give dy = -1, the ball below the pivot; with dx = 0 the angle is then
        // 0.
        const double dy = geometry.yDown ? geometry.pivotY - row.b : row.b - geometry.pivotY;
        const double distance = std::hypot(dx, dy);
        // Negated so that a NaN distance is refused as well.
        if (!(distance <= geometry.reach)) {
            return TrackedProblem{TrackedProblemKind::beyondReach, {}, row.line, distance};
        }
        points.push_back({row.t, std::atan2(dx, -dy)});
    }
    return points;
}

}  // namespace kyvadlo

namespace kyvadlo {
namespace {

// A line of numbers starts with a digit, or with a sign or a decimal mark
// before one.
bool startsWithNumber(std::string_view line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos) {
        return false;
    }
    // At most three characters are examined, enough for a sign, a decimal mark and a digit: "-.5"
    // is accepted at its third character, "-x" refused at its second.
    for (int marks = 0; i < line.size() && marks < 3; ++i, ++marks) {
        const char c = line[i];
        if (c >= '0' && c <= '9') {
            return true;
        }
        if (c != '+' && c != '-' && c != '.' && c != ',') {
            return false;
        }
    }
    return false;
}

// Passes the bytes on to the table reader, but turns every line of words
// before the last one ahead of the first line of numbers into a comment
// line, so that the last is the header and every line keeps its number.
class LeadingLines {
public:
    explicit LeadingLines(TableReader& reader) : reader_(reader) {}

    // Until the first line of numbers, bytes are gathered into whole lines, and a line may arrive
    // over several calls; afterwards they pass straight through. False means that the reader
    // refused something and no more should be sent.
    bool add(std::string_view bytes) {
        if (through_) {
            return reader_.add(bytes);
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') {
                continue;
            }
            line_.append(bytes.substr(0, i + 1));
            bytes.remove_prefix(i + 1);
            // The loop's ++i wraps this round to 0, so that the search starts afresh on the
            // shortened view.
            i = static_cast<std::size_t>(-1);
            if (!endLine()) {
                return false;
            }
            if (through_) {
                return reader_.add(bytes);
            }
        }
        line_.append(bytes);
        // A line longer than the reader takes goes to it as it is, which
        // refuses it: nothing here holds more than that.
        if (line_.size() > longestKept) {
            through_ = true;
            return flushPending() && reader_.add(std::exchange(line_, {}));
        }
        return true;
    }

    // To be called once the input has ended: it hands over the header still held back and a last
    // line without a line end.
    bool finish() {
        if (through_) {
            return true;
        }
        through_ = true;
        return flushPending() && (line_.empty() || reader_.add(std::exchange(line_, {})));
    }

private:
    static constexpr std::size_t longestKept = 64 * 1024 + 2;

    // One whole line (with its end) in line_.
    bool endLine() {
        std::string line = std::exchange(line_, {});
        std::string_view text = line;
        // A UTF-8 byte order mark is dropped, as it would otherwise hide a leading # or digit.
        if (first_ && text.substr(0, 3) == "\xEF\xBB\xBF") {
            text.remove_prefix(3);
        }
        first_ = false;
        const std::string_view content = text.substr(0, text.find_first_of("\r\n"));
        const std::size_t start = content.find_first_not_of(" \t");
        if (start == std::string_view::npos || content[start] == '#') {
            if (pending_) {
                ++skippedAfterPending_;
                return true;
            }
            return reader_.add(text);
        }
        if (startsWithNumber(content)) {
            through_ = true;
            return flushPending() && reader_.add(text);
        }
        if (pending_ && !(reader_.add("#\n") && addSkipped())) {
            return false;
        }
        pending_ = std::string(text);
        return true;
    }

    bool flushPending() {
        // The held line must go before the skipped ones, which followed it in the file.
        if (pending_ && !reader_.add(*std::exchange(pending_, std::nullopt))) {
            return false;
        }
        return addSkipped();
    }

    // The blank and comment lines after the pending line, as blank lines:
    // the reader skips them either way, and only their count is kept, so
    // that a file of nothing but line ends costs no memory.
    bool addSkipped() {
        static const std::string blanks(4096, '\n');
        while (skippedAfterPending_ > 0) {
            const std::size_t n = std::min(skippedAfterPending_, blanks.size());
            skippedAfterPending_ -= n;
            if (!reader_.add(std::string_view(blanks).substr(0, n))) {
                return false;
            }
        }
        return true;
    }

    TableReader& reader_;
    // The start of a line whose end has not arrived yet.
    std::string line_;
    std::optional<std::string> pending_;   // the last line of words so far
    std::size_t skippedAfterPending_ = 0;  // blank and comment lines after it
    bool first_ = true;
    // Set at the first line of numbers, an overlong line or the end of the input, and never
    // cleared.
    bool through_ = false;
};

}  // namespace

std::variant<TrackedData, TableProblem, TrackedProblem> readTrackedSwing(
    const ByteReader& read, const TrackedReading& reading) {
    // The chooser can return only a TableProblem, so the layout's own problem is kept here and
    // takes precedence over the reader's below.
    std::optional<TrackedProblem> layoutProblem;
    bool positions = false;
    const ColumnChooser choose = [&](const TableStart& start) -> ColumnChoice {
        std::variant<TrackedLayout, TrackedProblem> layout;
        if (reading.columns) {
            layout = layoutFromRoles(*reading.columns);
        } else {
            std::vector<std::string> keys;
            for (const std::string& name : start.names) {
                keys.push_back(columnKey(name));
            }
            layout = layoutFromHeader(keys);
        }
        if (const TrackedProblem* problem = std::get_if<TrackedProblem>(&layout)) {
            layoutProblem = *problem;
            return TableProblem{TableProblemKind::noColumn, start.line, 0, {}};
        }
        const TrackedLayout& l = std::get<TrackedLayout>(layout);
        positions = l.x.has_value();
        // This order gives the meaning of the table's columns further down: 0 is the time, 1 is x
        // or the angle, 2 is y.
        std::vector<std::size_t> chosen{l.time};
        if (positions) {
            chosen.push_back(*l.x);
            chosen.push_back(*l.y);
        } else {
            chosen.push_back(*l.angle);
        }
        // Columns count from 0 here but from 1 in the message: index 4 in a file of 4 columns is
        // reported as "5".
        for (const std::size_t column : chosen) {
            if (column >= start.columns) {
                return TableProblem{TableProblemKind::columnBeyond, start.line, start.columns,
                                    std::to_string(column + 1)};
            }
        }
        return chosen;
    };

    TableReader reader(reading.table, choose);
    LeadingLines lines(reader);
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        const std::size_t n = read(buffer.data(), buffer.size());
        if (n == 0) {
            lines.finish();
            break;
        }
        if (!lines.add(std::string_view(buffer.data(), n))) {
            break;
        }
    }
    // Called even after a refused add, because the reader's problem comes out with its result.
    TableReading table = reader.finish();
    if (layoutProblem) {
        return *layoutProblem;
    }
    if (table.problem) {
        return *table.problem;
    }
    const Table& t = table.table;
    std::vector<TrackedRow> rows;
    rows.reserve(t.rows());
    for (std::size_t i = 0; i < t.rows(); ++i) {
        rows.push_back(
            {t.columns[0][i], t.columns[1][i], positions ? t.columns[2][i] : 0.0, t.lines[i]});
    }
    auto angles = anglesOfRows(rows, positions, reading.geometry);
    if (TrackedProblem* problem = std::get_if<TrackedProblem>(&angles)) {
        return *problem;
    }
    // anglesOfRows yields one point a row in the same order, so lines[i] belongs to points[i].
    return TrackedData{std::get<std::vector<AnglePoint>>(std::move(angles)), t.lines, positions};
}

}  // namespace kyvadlo
