/*
 * Holds the choice of output format and the two CSV settings, the separator and the decimal comma.
 * The settings serve two readers: resolve gives the style for writing, tableSettings the way to
 * read a measurement file. Both pass through checkedSeparator, so the same separators are refused
 * in either direction.
 */
#include "cli/OutputOptions.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <optional>
#include <string_view>

#include "cli/CommandErrors.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

namespace {

// A separator must not occur in the numbers or the line ends of the output.
bool isUsableSeparator(std::string_view s) {
    if (s.size() != 1) {
        return false;
    }
    // Nor in the names of the header: no letters, digits or underscores.
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if (std::isalnum(c) || c == '_' || c == '.' || c == '-' || c == '+' || c == '"') {
        return false;
    }
    // A tab or printable ASCII, the blank included. The value is unsigned because isalnum is
    // undefined for a negative char, which a byte above 127 could be.
    return c == '\t' || (c >= 32 && c < 127);
}

}  // namespace

void OutputOptions::addTo(CLI::App& command, const CommandWords& words) {
    command.add_option("--format", format_, words("help.format"))
        ->type_name("text|csv|json")
        ->default_str("text");
    // The option is kept because the text alone cannot tell a typed "," from the default one.
    separatorOption_ = command.add_option("--separator", separator_, words("help.separator"))
                           ->type_name(words("help.char"))
                           ->default_str(",");
    command.add_flag("--decimal-comma", decimalComma_, words("help.decimal_comma"));
}

OutputStyle OutputOptions::resolve() const {
    OutputStyle style;
    if (const std::optional<OutputFormat> format = formatNamed(format_)) {
        style.format = *format;
    } else {
        throw usageError("usage.unknown_format", {format_});
    }
    // Checked for every format, so an unusable separator is refused even when the output is text
    // or JSON.
    style.csv.separator = checkedSeparator();
    style.csv.decimalComma = decimalComma_;
    // With a decimal comma the default separator would split 56,5 into two fields, so a semicolon
    // takes its place unless the user typed a separator.
    if (decimalComma_ && separatorOption_->count() == 0) {
        style.csv.separator = ';';
    }
    return style;
}

char OutputOptions::checkedSeparator() const {
    if (!isUsableSeparator(separator_)) {
        throw usageError("usage.unusable_separator", {separator_});
    }
    // Only a typed comma is a contradiction; the default one is replaced in resolve and not passed
    // on by tableSettings.
    if (decimalComma_ && separatorOption_->count() != 0 && separator_ == ",") {
        throw usageError("usage.comma_separator_with_decimal_comma");
    }
    return separator_[0];
}

TableSettings OutputOptions::tableSettings() const {
    TableSettings settings;
    const char separator = checkedSeparator();
    // Passed on only when typed; otherwise the separator stays as TableSettings starts with it,
    // also under --decimal-comma.
    if (separatorOption_->count() != 0) {
        settings.separator = separator;
    }
    settings.decimalComma = decimalComma_;
    return settings;
}

}  // namespace kyvadlo
