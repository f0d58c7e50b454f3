/*
 * Computes deflections over a range of bullet speeds and writes them as a table, a report picture
 * or both. addOptions stores the range as plain text; run splits and reads it, makes sure it
 * yields rows, and only then resolves the remaining options and computes. The one report feeds
 * both the picture and the printed table.
 */
#include "cli/TableCommand.h"

#include <CLI/CLI.hpp>
#include <array>
#include <vector>

#include "analysis/TableReport.h"
#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "plots/TableFigure.h"
#include "printer/Printer.h"
#include "printer/TableResults.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

namespace {

// FROM:TO:STEP, each read as the dialogue reads a number.
SpeedRange readRange(const std::string& text) {
    std::array<std::string, 3> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t colon = text.find(':', start);
        // A colon must follow the first two parts and must not follow the third. "100:200" fails
        // at the second part, "1:2:3:4" at the third, and "100:200:10" splits into 100, 200 and
        // 10.
        if ((colon == std::string::npos) != (i == parts.size() - 1)) {
            throw usageError("usage.not_a_range", {text});
        }
        // For the last part colon is npos, and substr cuts the huge length down to the rest of the
        // text.
        parts[i] = text.substr(start, colon - start);
        start = colon + 1;
    }
    // Empty parts, as in "100::10", get past the split and are left to readOptionReal. Braces
    // evaluate in order, so the leftmost bad number is reported.
    return {readOptionReal("--vs", parts[0]), readOptionReal("--vs", parts[1]),
            readOptionReal("--vs", parts[2])};
}

}  // namespace

std::string TableCommand::summary() const {
    return words()("help.table");
}

void TableCommand::addOptions(CLI::App& command) {
    command_ = &command;
    rangeOption_ = command.add_option("--vs", range_, words()("help.table_vs"))
                       ->type_name(words()("help.range"));
    parameters_.addTo(command, words());
    output_.addTo(command, words());
    picture_.addTo(command, words());
}

void TableCommand::run(std::ostream& out) {
    // The option is not marked as required for CLI11, so its absence is caught here, before the
    // empty range could be split.
    requireGiven(*rangeOption_, name());
    const SpeedRange range = readRange(range_);
    const std::optional<long long> rows = rowCount(range);
    // Comes before the speed checks, so a range without rows ends the command before they can
    // warn.
    if (!rows) {
        throw usageError("usage.no_rows", {range_});
    }
    // Only the two ends of the range are checked, not each row's speed.
    checkSpeed(warnings(), "--vs", range.from.value());
    checkSpeed(warnings(), "--vs", range.to.value());
    const OutputStyle style = output_.resolve();
    picture_.check();
    const PendulumParameters p = parameters_.resolve(&warnings());
    const TableReport report = computeTableReport(p, range, *rows);
    // A picture asked for takes the place of the numbers, unless --format
    // asks for them too.
    if (picture_.wanted()) {
        picture_.write(tableFigure(report, words().language()));
        if (command_->count("--format") == 0) {
            return;
        }
    }
    printResults(out, tableResults(report, edition()), style);
}

}  // namespace kyvadlo
