/*
 * Turns a format's name into its enum value and sends a command's results to the printer for that
 * format.
 */
#include "printer/Printer.h"

#include <array>
#include <utility>

#include "printer/JsonPrinter.h"

namespace kyvadlo {

namespace {

constexpr std::array<std::pair<std::string_view, OutputFormat>, 3> formatNames{{
    {"text", OutputFormat::text},
    {"csv", OutputFormat::csv},
    {"json", OutputFormat::json},
}};

}  // namespace

std::optional<OutputFormat> formatNamed(std::string_view name) {
    for (const auto& [word, format] : formatNames) {
        // The match is exact, so "JSON" gives none.
        if (word == name) {
            return format;
        }
    }
    return std::nullopt;
}

void printResults(std::ostream& out, const Results& results, const OutputStyle& style) {
    switch (style.format) {
        case OutputFormat::text:
            // The writer must be set: calling an empty std::function throws
            // std::bad_function_call.
            results.text(out);
            return;
        case OutputFormat::csv:
            printCsv(out, results, style.csv);
            return;
        case OutputFormat::json:
            printJson(out, results.record);
            return;
    }
}

}  // namespace kyvadlo
