#pragma once

#include <string>

#include "analysis/MeasurementTable.h"
#include "printer/Printer.h"
#include "texts/CommandTexts.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kyvadlo {

// --format text|csv|json, --separator C and --decimal-comma. The separator
// and the decimal comma describe the CSV of the user's spreadsheet: the
// one written, and a measurement file read.
class OutputOptions {
public:
    void addTo(CLI::App& command, const CommandWords& words);

    // What was asked for; a UsageError for an unknown format or a separator
    // that could be taken for part of a number.
    OutputStyle resolve() const;

    // How a measurement file is read: the separator if given, and the
    // decimal comma. A UsageError as resolve gives, and for a comma
    // separator with a decimal comma.
    TableSettings tableSettings() const;

private:
    char checkedSeparator() const;

    std::string format_ = "text";
    std::string separator_ = ",";
    bool decimalComma_ = false;
    CLI::Option* separatorOption_ = nullptr;
};

}  // namespace kyvadlo
