#pragma once

#include <ostream>
#include <string>

#include "printer/Record.h"

namespace kyvadlo {

// How a CSV file is written.
struct CsvStyle {
    char separator = ',';  // between the fields of a line
    // Every number with a decimal comma, as a spreadsheet under a Czech
    // locale reads it; the separator is then not a comma.
    bool decimalComma = false;
};

// A cell as a CSV field: a number in full precision (or with its fixed
// decimals), none as an empty field, a flag as true or false, a word as it
// is. The one place where CSV writes a number.
std::string csvField(const Cell& cell, const CsvStyle& style);

// A header line of the columns, then a line a row, as the rows are made.
// The fields are names and numbers, none of which holds a usable separator,
// so none needs quoting.
void printCsvRows(std::ostream& out, const Rows& rows, const CsvStyle& style);

// The results' rows, or, for results without rows, the record's plain
// fields as one row below their names; a record within the record adds its
// own fields, named as its Flatten says.
void printCsv(std::ostream& out, const Results& results, const CsvStyle& style);

}  // namespace kyvadlo
