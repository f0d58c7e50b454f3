#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/DecimalNumber.h"

namespace kyvadlo {

// A table of measurements as a spreadsheet saves it: lines of fields
// separated by a tab, ';' or ',', numbers with a decimal point or a decimal
// comma, an optional header line naming the columns, LF or CR LF line ends,
// a UTF-8 byte order mark. Empty lines, lines of empty fields and lines
// starting with '#' are skipped. A field may stand in double quotes ("" is
// a quote inside them). Nothing is guessed: where the file leaves the
// separator or the decimal mark open, the reading stops with a problem
// that says so.

struct TableSettings {
    // The separator the user gave; else the first line holding a tab or ';'
    // decides, and a comma is a separator only where it cannot be a
    // decimal comma.
    std::optional<char> separator;
    // The user says the numbers have a decimal comma: a comma that the file
    // leaves open (one comma between digits, no header to say) is then a
    // decimal comma. A file that says otherwise (a header of names
    // separated by commas, a decimal point) is read as it says, so that the
    // option may ask for a decimal comma in what is written only.
    bool decimalComma = false;
    std::size_t longestLine = 64 * 1024;  // bytes, without the line end
    std::size_t mostRows = 1'000'000;
};

// The first line read that is not skipped: the header, or the first row.
struct TableStart {
    std::vector<std::string> names;  // the header's fields; empty: no header
    std::size_t columns = 0;         // the fields of that line
    std::size_t line = 0;            // its number, from 1
};

enum class TableProblemKind {
    lineTooLong,       // line: beyond longestLine
    tooManyRows,       // line: the first row beyond mostRows
    unclosedQuote,     // line, column
    notANumber,        // line, column, field
    emptyField,        // line, column
    missingField,      // line, column: the line has fewer fields
    separatorUnclear,  // line: both a tab and ';' (settled by the separator)
    commaUnclear,      // line: a comma that may part fields or be a decimal
                       // comma (settled by the separator or the decimal comma)
    markConflict,      // line, column, field; markLine: the file's mark set there
    noRows,            // the file holds no row of numbers
    // The choice of columns (a ColumnChooser's answers):
    noColumn,         // field: the name or the number asked for
    ambiguousColumn,  // field: the names that fit, separated by ", "
    columnBeyond,     // field: the number asked for; column: the fields there are
    noKind,           // field: the column's name, which does not say what it holds
    kindConflict,     // field: the column's name, which says another kind than asked
};

struct TableProblem {
    TableProblemKind kind;
    std::size_t line = 0;    // from 1; 0: the file as a whole
    std::size_t column = 0;  // from 1; 0: the line as a whole
    std::string field;       // as it stands in the file, at most fieldShown bytes
    std::size_t markLine = 0;
};

// A field in a problem keeps at most this many bytes.
inline constexpr std::size_t fieldShown = 80;

struct Table {
    std::vector<std::string> header;           // the names of the columns; empty: none
    std::vector<std::size_t> chosen;           // the columns kept, from 0
    std::vector<std::vector<double>> columns;  // the values of each kept column
    std::vector<std::size_t> lines;            // the line of each row, from 1
    std::optional<char> separator;             // none: every line one field
    std::optional<DecimalMark> mark;           // none: whole numbers only
    std::size_t rows() const { return lines.size(); }
};

struct TableReading {
    Table table;
    std::optional<TableProblem> problem;  // the first; the table is then partial
};

// Picks the columns to keep from the first line: their indexes (from 0),
// or the problem of the choice.
using ColumnChoice = std::variant<std::vector<std::size_t>, TableProblem>;
using ColumnChooser = std::function<ColumnChoice(const TableStart&)>;

// A header name as a choice compares it: its leading word (letters,
// digits, '_' and the bytes of non-ASCII letters), in lower case, so that
// "Uhel [deg]" and "uhel" are the same name.
std::string columnKey(std::string_view name);

// The columns whose key is one of `names` (given as keys).
std::vector<std::size_t> columnsNamed(const TableStart& start,
                                      const std::vector<std::string_view>& names);

// Reads a table from bytes given in pieces of any size; memory stays within
// the limits of the settings and the columns chosen.
class TableReader {
public:
    TableReader(TableSettings settings, ColumnChooser choose);

    // The next bytes. False once a problem has stopped the reading; the
    // rest of the file need not be given then.
    bool add(std::string_view bytes);

    // The end of the bytes: the table, or the first problem.
    TableReading finish();

private:
    struct Scan;
    void endLine();
    void handleLine(std::string_view line, std::size_t number);
    void resolvePending(bool commaIsMark);
    void processLine(std::string_view line, std::size_t number);
    bool splitFields(std::string_view line, std::size_t number);
    void startTable(std::size_t number);
    void addRow(std::size_t number);
    std::optional<double> number(std::string_view field, std::size_t line, std::size_t column);
    void fail(TableProblem problem);

    TableSettings settings_;
    ColumnChooser choose_;
    TableReading reading_;
    std::string line_;  // the line so far
    std::size_t lineNumber_ = 1;
    bool started_ = false;  // the first line has been read
    bool sawSingleField_ = false;
    enum class CommaRole { open, separator, mark } commaRole_ = CommaRole::open;
    std::vector<std::pair<std::size_t, std::string>> pending_;  // lines waiting for the comma
    std::size_t pendingBytes_ = 0;
    std::size_t markLine_ = 0;
    std::vector<std::string> fields_;  // of the line being processed
    std::vector<bool> quoted_;
};

// Reads with `read` (which fills up to `size` bytes of `buffer` and gives
// their count, 0 at the end) until the end or the first problem.
using ByteReader = std::function<std::size_t(char* buffer, std::size_t size)>;
TableReading readTable(const ByteReader& read, TableSettings settings, ColumnChooser choose);

}  // namespace kyvadlo
