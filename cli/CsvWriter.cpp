/*
 * Turns numbers into CSV fields and joins finished fields into one line, so a header and its rows
 * go out the same way.
 */
#include "cli/CsvWriter.h"

#include "cli/FullPrecision.h"

namespace kyvadlo {

std::string csvNumber(std::optional<double> value) {
    return value ? fullPrecision(*value) : std::string();
}

void writeCsvLine(std::ostream& out, const std::vector<std::string>& fields, char separator) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) {
            out << separator;
        }
        out << fields[i];
    }
    out << '\n';
}

}  // namespace kyvadlo
