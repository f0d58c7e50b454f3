#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/MeasurementTable.h"
#include "analysis/SpeedReport.h"

namespace kyvadlo {

// The measured values of a speed series from a measurement table: which
// column, and what it holds.
struct SpeedDataRequest {
    std::optional<Measured> kind;  // what the user says was measured
    // The column the user names: its header name, or its number from 1.
    std::optional<std::string> column;
};

struct SpeedData {
    std::optional<Measured> kind;  // from the request, else from the header
    TableReading reading;          // one column kept: the values
};

// The header names that say what a column holds ("angle", "uhel", "f";
// "x"; "y"), as columnKey compares them.
std::vector<std::string_view> namesOfKind(Measured kind);

// Reads the table and keeps one column. With `column` given, that one;
// else the one whose header names a kind (the kind asked for, if any); a
// table of one column, or one without a header, gives its first column.
// The kind comes from the request or from the column's name; a table that
// says neither, or says another kind than asked, is refused.
SpeedData readSpeedData(const ByteReader& read, const TableSettings& settings,
                        const SpeedDataRequest& request);

}  // namespace kyvadlo
