/*
 * Writes results as separated lines of text, either as a table of rows or as one record below its
 * names. Rows go straight to the stream as their producer hands them over, so a long table is
 * never gathered here. A record is first flattened into two parallel lists, names and values, and
 * then written as two lines. Both ways turn their cells into text through the same function, so
 * numbers look alike in either.
 */
#include "printer/CsvPrinter.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "text/NumberText.h"

namespace kyvadlo {

namespace {

void writeLine(std::ostream& out, const std::vector<std::string>& fields, char separator) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) {
            out << separator;
        }
        out << fields[i];
    }
    out << '\n';
}

// The plain fields of the record and of the records within it, in order.
void flatten(const std::vector<Record::Field>& fields, const std::string& prefix,
             const CsvStyle& style, std::vector<std::string>& names,
             std::vector<std::string>& values) {
    // Names and values are pushed in pairs, in the same order, which keeps a value below its own
    // name when the two lists are printed.
    for (const Record::Field& f : fields) {
        if (const auto* cell = std::get_if<Cell>(&f.value)) {
            names.push_back(prefix + f.name);
            values.push_back(csvField(*cell, style));
        } else if (const auto* inner = std::get_if<std::vector<Record::Field>>(&f.value)) {
            // A field x within a prefixed record without_drag becomes without_drag_x; otherwise it
            // keeps the prefix of the enclosing level, and two inner records with equal field
            // names would give equal column names.
            flatten(*inner, f.flatten == Flatten::prefixed ? prefix + f.name + "_" : prefix, style,
                    names, values);
        } else {
            // A table has no place on one line; such results give their rows.
            throw std::logic_error("csv: rows within a record printed as one row");
        }
    }
}

// A number's text with the style's decimal mark. The exponent form
// ("1e-05", "1,5e+20") is read as a number by spreadsheets in both forms.
std::string withMark(std::string text, const CsvStyle& style) {
    // With the decimal comma, 0.25 becomes 0,25. Words and flags do not pass through here, so
    // their dots stay.
    if (style.decimalComma) {
        for (char& c : text) {
            if (c == '.') {
                c = ',';
            }
        }
    }
    return text;
}

}  // namespace

std::string csvField(const Cell& cell, const CsvStyle& style) {
    if (const auto* number = std::get_if<double>(&cell)) {
        return withMark(shortestText(*number), style);
    }
    if (const auto* fixed = std::get_if<FixedDecimals>(&cell)) {
        // A value of 2.5 with 3 decimals gives 2.500, trailing zeros kept.
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", fixed->decimals, fixed->value);
        return withMark(text, style);
    }
    if (const auto* flag = std::get_if<bool>(&cell)) {
        return *flag ? "true" : "false";
    }
    if (const auto* word = std::get_if<std::string>(&cell)) {
        return *word;
    }
    // What is left is the empty cell: its field is empty, but its separators are still written, so
    // later columns do not shift.
    return {};
}

void printCsvRows(std::ostream& out, const Rows& rows, const CsvStyle& style) {
    writeLine(out, rows.columns, style.separator);
    std::vector<std::string> fields;
    rows.each([&](const Rows::Row& row) {
        fields.clear();
        for (const Cell& cell : row) {
            fields.push_back(csvField(cell, style));
        }
        writeLine(out, fields, style.separator);
    });
}

void printCsv(std::ostream& out, const Results& results, const CsvStyle& style) {
    if (results.rows) {
        printCsvRows(out, *results.rows, style);
        // The second table follows after an empty line, with a header of its own.
        if (results.moreRows) {
            out << '\n';
            printCsvRows(out, *results.moreRows, style);
        }
        return;
    }
    std::vector<std::string> names;
    std::vector<std::string> values;
    flatten(results.record.fields(), "", style, names, values);
    writeLine(out, names, style.separator);
    writeLine(out, values, style.separator);
}

}  // namespace kyvadlo
