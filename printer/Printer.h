#pragma once

#include <optional>
#include <ostream>
#include <string_view>

#include "printer/CsvPrinter.h"
#include "printer/Record.h"

namespace kyvadlo {

// The forms of a command's results.
enum class OutputFormat {
    text,  // the dialogue's labels and five-decimal format, Czech
    csv,   // a header line, then rows, full precision
    json,  // one object, full precision
};

struct OutputStyle {
    OutputFormat format = OutputFormat::text;
    CsvStyle csv;
};

// The format of that name ("text", "csv", "json"), or none.
std::optional<OutputFormat> formatNamed(std::string_view name);

// The results in the chosen form. This is the one place that chooses a
// printer by the format.
void printResults(std::ostream& out, const Results& results, const OutputStyle& style);

}  // namespace kyvadlo
