/*
 * Reads a table of numbers from bytes that arrive in pieces, settling the separator and the
 * decimal mark from the lines themselves. add() gathers bytes into lines, handleLine() decides
 * what a comma means, and processLine() splits a line, has the chooser pick columns at the first
 * one and stores the rows. Lines whose comma is still ambiguous wait in pending_ and are replayed
 * in order once a later line settles it. The first problem is kept in reading_ and stops the work.
 * Callers feed add() until it returns false or the bytes run out, then call finish() once.
 */
#include "analysis/MeasurementTable.h"

#include <algorithm>
#include <utility>

namespace kyvadlo {

namespace {

// Lines whose comma is still open are kept until a line settles it; beyond
// this many, or this many bytes of them, the file is taken as one that does
// not say, so that long lines cannot pile up in memory.
constexpr std::size_t mostPendingLines = 4096;
constexpr std::size_t mostPendingBytes = 1 << 20;

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The cast matters because char may be signed: a byte such as 0xC3 would then be negative and fail
// the comparison with 0x80.
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           u >= 0x80;
}

// A digit at the front rules out a name, so "12 deg" does not make a line a header, while "t" can.
bool startsLikeName(std::string_view field) {
    if (field.empty()) {
        return false;
    }
    const char c = field.front();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool hasDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Blanks around a field go, except the separator itself.
std::string_view trimmed(std::string_view text, std::optional<char> separator) {
    const auto blank = [&](char c) { return isBlank(c) && !(separator && c == *separator); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string shown(std::string_view field) {
    return std::string(field.substr(0, fieldShown));
}

TableProblem problemOf(TableProblemKind kind, std::size_t line = 0, std::size_t column = 0,
                       std::string field = {}, std::size_t markLine = 0) {
    return {kind, line, column, std::move(field), markLine};
}

}  // namespace

// What a line holds outside quotes, before its separator is known.
struct TableReader::Scan {
    std::size_t tabs = 0;
    std::size_t semicolons = 0;
    std::size_t commas = 0;
    std::size_t points = 0;
    bool onlySeparators = true;  // nothing but blanks, tabs, ';' and ','

    // Each quote flips the state, so marks inside quotes are not counted: "1,5";2 gives one
    // semicolon and no comma. The quote itself clears onlySeparators, which leaves a line of empty
    // quoted fields to processLine().
    explicit Scan(std::string_view line) {
        bool quoted = false;
        for (const char c : line) {
            if (c == '"') {
                quoted = !quoted;
            }
            if (c != ' ' && c != '\t' && c != ';' && c != ',') {
                onlySeparators = false;
            }
            if (quoted) {
                continue;
            }
            tabs += c == '\t';
            semicolons += c == ';';
            commas += c == ',';
            points += c == '.';
        }
    }
};

// Stops at the first byte that is no word byte: "T_1 (s)" gives "t_1", and "[deg]" gives an empty
// key. Only ASCII letters change case, so names differing in the case of an accented letter keep
// different keys.
std::string columnKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (!isWordByte(c)) {
            break;
        }
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

// The indexes come in file order, and columns sharing a key are each listed, so a caller can tell
// an ambiguous name from a missing one. Without a header the result is empty.
std::vector<std::size_t> columnsNamed(const TableStart& start,
                                      const std::vector<std::string_view>& names) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < start.names.size(); ++i) {
        const std::string key = columnKey(start.names[i]);
        if (std::find(names.begin(), names.end(), key) != names.end()) {
            found.push_back(i);
        }
    }
    return found;
}

// A separator given by the user settles the comma's role at once, so handleLine() skips its search
// for evidence and no line has to wait.
TableReader::TableReader(TableSettings settings, ColumnChooser choose)
    : settings_(settings), choose_(std::move(choose)) {
    reading_.table.separator = settings_.separator;
    if (settings_.separator) {
        commaRole_ = *settings_.separator == ',' ? CommaRole::separator : CommaRole::mark;
    }
}

// A line may span several calls; its beginning stays in line_ until the '\n' arrives. The length
// is tested before the append, so a file without line ends cannot grow the buffer past the limit.
bool TableReader::add(std::string_view bytes) {
    while (!reading_.problem && !bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        // One byte more than the limit may be the CR of a CR LF.
        if (line_.size() + piece.size() > settings_.longestLine + 1) {
            fail(problemOf(TableProblemKind::lineTooLong, lineNumber_));
            break;
        }
        line_.append(piece);
        if (end == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(end + 1);
        endLine();
    }
    return !reading_.problem;
}

void TableReader::endLine() {
    std::string_view line = line_;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // add() lets one extra byte through for a CR; if that byte was something else, the line is
    // still too long here.
    if (line.size() > settings_.longestLine) {
        fail(problemOf(TableProblemKind::lineTooLong, lineNumber_));
        return;
    }
    if (lineNumber_ == 1 && line.substr(0, byteOrderMark.size()) == byteOrderMark) {
        line.remove_prefix(byteOrderMark.size());
    }
    // The view points into line_, so the line must be handled before line_ is cleared.
    handleLine(line, lineNumber_);
    line_.clear();
    ++lineNumber_;
}

void TableReader::fail(TableProblem problem) {
    if (!reading_.problem) {
        reading_.problem = std::move(problem);
    }
}

// Weighs the evidence line by line until a separator is known. A tab or ';' decides at once;
// otherwise the commas outside quotes are judged, and a line that proves nothing is put aside.
void TableReader::handleLine(std::string_view line, std::size_t number) {
    const std::string_view content = trimmed(line, std::nullopt);
    if (content.empty() || content.front() == '#') {
        return;
    }
    const Scan scan(line);
    if (scan.onlySeparators) {
        return;
    }
    if (!reading_.table.separator) {
        if (scan.tabs != 0 && scan.semicolons != 0) {
            fail(problemOf(TableProblemKind::separatorUnclear, number));
            return;
        }
        if (scan.tabs != 0 || scan.semicolons != 0) {
            // A comma beside a tab or ';' can only be a decimal comma.
            reading_.table.separator = scan.tabs != 0 ? '\t' : ';';
            // The separator is set first, because the waiting lines are split with it during this
            // call.
            resolvePending(/*commaIsMark=*/true);
        } else if (scan.commas == 0) {
            // One field: rows of a comma-separated table would have more.
            sawSingleField_ = true;
            resolvePending(/*commaIsMark=*/true);
        } else if (commaRole_ == CommaRole::open) {
            bool nameBesideComma = false;
            // Names are looked for only in the first line with content, where a header can stand:
            // "t,uhel" shows that commas part fields, while "5,6" leaves the question open.
            if (!started_ && pending_.empty()) {
                std::size_t start = 0;
                for (;;) {
                    const std::size_t comma = line.find(',', start);
                    const std::string_view part = trimmed(line.substr(start, comma - start), {});
                    nameBesideComma = nameBesideComma || startsLikeName(part);
                    if (comma == std::string_view::npos) {
                        break;
                    }
                    start = comma + 1;
                }
            }
            if (sawSingleField_) {
                resolvePending(/*commaIsMark=*/true);
            } else if (nameBesideComma || scan.commas >= 2 || scan.points != 0) {
                // A header with several names, more than one comma, or a
                // decimal point: the commas part the fields.
                resolvePending(/*commaIsMark=*/false);
            } else if (settings_.decimalComma) {
                // Where the file leaves it open, as the user says.
                resolvePending(/*commaIsMark=*/true);
            } else {
                // The text is copied, since line_ is reused for the next line; the number goes
                // with it so that later problems name the right line.
                pending_.emplace_back(number, std::string(line));
                pendingBytes_ += line.size();
                if (pending_.size() > mostPendingLines || pendingBytes_ > mostPendingBytes) {
                    fail(problemOf(TableProblemKind::commaUnclear, pending_.front().first));
                }
                return;
            }
        }
    }
    if (!reading_.problem) {
        processLine(line, number);
    }
}

// The role is settled once, and later calls return at once. The waiting lines go through
// processLine() before the line that settled the matter, which keeps the rows in file order and
// lets the earliest waiting line serve as the header.
void TableReader::resolvePending(bool commaIsMark) {
    if (commaRole_ != CommaRole::open) {
        return;
    }
    commaRole_ = commaIsMark ? CommaRole::mark : CommaRole::separator;
    if (!commaIsMark) {
        reading_.table.separator = ',';
    }
    std::vector<std::pair<std::size_t, std::string>> waiting;
    // Emptying pending_ also keeps finish() from reporting a comma that is now settled.
    waiting.swap(pending_);
    pendingBytes_ = 0;
    for (const auto& [number, line] : waiting) {
        if (reading_.problem) {
            return;
        }
        processLine(line, number);
    }
}

// Splits into fields_, with quotes removed. A doubled quote inside quotes stands for one, so
// "a""b" becomes a"b. False means that a quote was left open and the problem is recorded.
bool TableReader::splitFields(std::string_view line, std::size_t number) {
    fields_.clear();
    quoted_.clear();
    const std::optional<char> separator = reading_.table.separator;
    std::size_t pos = 0;
    for (;;) {
        std::string field;
        bool quoted = false;
        // Blanks before an opening quote belong to no field.
        std::size_t lead = pos;
        while (lead < line.size() && isBlank(line[lead]) &&
               !(separator && line[lead] == *separator)) {
            ++lead;
        }
        if (lead < line.size() && line[lead] == '"') {
            quoted = true;
            pos = lead + 1;
            for (;;) {
                if (pos >= line.size()) {
                    fail(problemOf(TableProblemKind::unclosedQuote, number, fields_.size() + 1,
                                   shown(line.substr(lead))));
                    return false;
                }
                if (line[pos] == '"') {
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field += line[pos++];
            }
        }
        // The search starts after the closing quote, so a separator inside quotes does not end the
        // field. Without a separator the whole line is one field.
        const std::size_t end = separator ? line.find(*separator, pos) : std::string_view::npos;
        const std::string_view rest = line.substr(pos, end - pos);
        if (quoted) {
            // Whatever follows the closing quote stays part of the field.
            field += trimmed(rest, separator);
        } else {
            field = trimmed(rest, separator);
        }
        fields_.push_back(std::move(field));
        quoted_.push_back(quoted);
        if (end == std::string_view::npos) {
            return true;
        }
        // After a trailing separator pos equals the line's length, and the next pass adds an empty
        // last field: "5;" has two fields.
        pos = end + 1;
    }
}

void TableReader::processLine(std::string_view line, std::size_t number) {
    if (!splitFields(line, number)) {
        return;
    }
    // Catches lines such as "";"", which the scan does not count as bare separators because of
    // their quotes.
    if (std::all_of(fields_.begin(), fields_.end(),
                    [](const std::string& f) { return f.empty(); })) {
        return;
    }
    if (!started_) {
        started_ = true;
        // One name that does not read as a number is enough for a header. Any other first line is
        // data and goes on to addRow().
        const bool header = std::any_of(fields_.begin(), fields_.end(), [](const std::string& f) {
            return startsLikeName(f) && !readNumberWithEitherMark(f);
        });
        if (header) {
            reading_.table.header = fields_;
        }
        startTable(number);
        if (header || reading_.problem) {
            return;
        }
    }
    addRow(number);
}

// Runs once, on the first line. A chooser's problem without a line gets this one, and columns
// receives one empty vector per chosen index, which addRow() relies on.
void TableReader::startTable(std::size_t number) {
    TableStart start{reading_.table.header, fields_.size(), number};
    ColumnChoice choice = choose_(start);
    if (auto* problem = std::get_if<TableProblem>(&choice)) {
        if (problem->line == 0) {
            problem->line = number;
        }
        fail(std::move(*problem));
        return;
    }
    reading_.table.chosen = std::get<std::vector<std::size_t>>(std::move(choice));
    reading_.table.columns.assign(reading_.table.chosen.size(), {});
}

// Only the chosen columns are read, so text in the others does no harm. With mostRows = 3 the
// fourth row is refused.
void TableReader::addRow(std::size_t number) {
    Table& table = reading_.table;
    if (table.rows() >= settings_.mostRows) {
        fail(problemOf(TableProblemKind::tooManyRows, number));
        return;
    }
    std::vector<double> values;
    values.reserve(table.chosen.size());
    for (const std::size_t index : table.chosen) {
        const std::size_t column = index + 1;
        if (index >= fields_.size()) {
            fail(problemOf(TableProblemKind::missingField, number, column));
            return;
        }
        const std::string& field = fields_[index];
        if (field.empty()) {
            fail(problemOf(TableProblemKind::emptyField, number, column));
            return;
        }
        const std::optional<double> value = this->number(field, number, column);
        if (!value) {
            return;
        }
        values.push_back(*value);
    }
    // Stored only after every field has been read, so a bad row leaves the columns and lines
    // equally long.
    for (std::size_t i = 0; i < values.size(); ++i) {
        table.columns[i].push_back(values[i]);
    }
    table.lines.push_back(number);
}

std::optional<double> TableReader::number(std::string_view field, std::size_t line,
                                          std::size_t column) {
    Table& table = reading_.table;
    const std::optional<DecimalMark> mark = decimalMarkOf(field);
    if (mark && table.mark && *mark != *table.mark) {
        fail(problemOf(TableProblemKind::markConflict, line, column, shown(field), markLine_));
        return std::nullopt;
    }
    // "." and "," alone, which the number reader takes as 0, are no
    // measurement.
    const std::optional<Real> value =
        hasDigit(field) ? readDecimalNumber(field, mark.value_or(DecimalMark::point))
                        : std::nullopt;
    if (!value) {
        fail(problemOf(TableProblemKind::notANumber, line, column, shown(field)));
        return std::nullopt;
    }
    // Set only after a successful reading, so an unreadable field cannot fix the mark.
    if (mark && !table.mark) {
        table.mark = mark;
        markLine_ = line;
    }
    return value->value();
}

// Handles a last line without a line end, then reports commas still unsettled before an empty
// table, since waiting lines are not yet rows. The result is moved out, so the reader is spent
// afterwards.
TableReading TableReader::finish() {
    if (!reading_.problem && !line_.empty()) {
        endLine();
    }
    if (!reading_.problem && !pending_.empty()) {
        fail(problemOf(TableProblemKind::commaUnclear, pending_.front().first));
    }
    if (!reading_.problem && reading_.table.rows() == 0) {
        fail(problemOf(TableProblemKind::noRows));
    }
    return std::move(reading_);
}

TableReading readTable(const ByteReader& read, TableSettings settings, ColumnChooser choose) {
    TableReader reader(settings, std::move(choose));
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        const std::size_t n = read(buffer.data(), buffer.size());
        // finish() is still called after a problem, because it hands over the problem that add()
        // only signals.
        if (n == 0 || !reader.add(std::string_view(buffer.data(), n))) {
            break;
        }
    }
    return reader.finish();
}

}  // namespace kyvadlo
