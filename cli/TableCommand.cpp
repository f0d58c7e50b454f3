#include "cli/TableCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <vector>

#include "analysis/TableReport.h"
#include "cli/CommandErrors.h"
#include "cli/CsvWriter.h"
#include "cli/JsonWriter.h"
#include "cli/OptionValues.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

// FROM:TO:STEP, each read as the dialogue reads a number.
SpeedRange readRange(const std::string& text, Language language) {
    std::array<std::string, 3> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t colon = text.find(':', start);
        if ((colon == std::string::npos) != (i == parts.size() - 1)) {
            throw UsageError{"--vs: '" + text + "' " +
                             pick(language, "is not FROM:TO:STEP", "neni OD:DO:KROK")};
        }
        parts[i] = text.substr(start, colon - start);
        start = colon + 1;
    }
    return {readOptionReal("--vs", parts[0], language), readOptionReal("--vs", parts[1], language),
            readOptionReal("--vs", parts[2], language)};
}

// Columns right-aligned to their widest entry, two blanks apart; the text
// "pres vrchol" stands in the first deflection's column.
void writeText(std::ostream& out, const TableReport& report) {
    std::vector<std::array<std::string, 4>> lines;
    lines.push_back({"Rychlost vs", "Bez odporu f", "S odporem f", "Oprava %"});
    for (const TableRow& row : report.rows) {
        if (row.overTheTop) {
            lines.push_back({formatRealFixed(row.vs), "pres vrchol", "", ""});
            continue;
        }
        lines.push_back(
            {formatRealFixed(row.vs), formatRealFixed(*row.withoutDrag),
             formatRealFixed(*row.withDrag),
             row.correctionPercent ? formatRealFixed(Real::checked(*row.correctionPercent)) : ""});
    }
    std::array<std::size_t, 4> widths{};
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], line[i].size());
        }
    }
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            text += std::string(i == 0 ? 0 : 2, ' ') +
                    std::string(widths[i] - line[i].size(), ' ') + line[i];
        }
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    }
}

std::optional<double> valueOf(const std::optional<Real>& v) {
    return v ? std::optional<double>(v->value()) : std::nullopt;
}

void writeCsv(std::ostream& out, const TableReport& report, char separator) {
    writeCsvLine(out,
                 {"vs", "deflection_without_drag_deg", "deflection_with_drag_deg",
                  "correction_percent", "over_the_top"},
                 separator);
    for (const TableRow& row : report.rows) {
        writeCsvLine(out,
                     {csvNumber(row.vs.value()), csvNumber(valueOf(row.withoutDrag)),
                      csvNumber(valueOf(row.withDrag)), csvNumber(row.correctionPercent),
                      row.overTheTop ? "true" : "false"},
                     separator);
    }
}

void writeJson(std::ostream& out, const TableReport& report) {
    Json::Elements rows;
    for (const TableRow& row : report.rows) {
        rows.push_back(Json::object({{"vs", row.vs.value()},
                                     {"deflection_without_drag_deg", valueOf(row.withoutDrag)},
                                     {"deflection_with_drag_deg", valueOf(row.withDrag)},
                                     {"correction_percent", row.correctionPercent},
                                     {"over_the_top", row.overTheTop}}));
    }
    Json::object(
        {{"parameters", parametersJson(report.parameters)}, {"rows", Json::array(std::move(rows))}})
        .write(out);
}

}  // namespace

std::string TableCommand::summary(Language language) const {
    return pick(language, "a table of the deflection against the bullet speed",
                "tabulka vychylky kyvadla v zavislosti na rychlosti strely");
}

void TableCommand::addOptions(CLI::App& command, Language language) {
    rangeOption_ = command
                       .add_option("--vs", range_,
                                   pick(language, "the bullet speeds from FROM to TO by STEP, m/s",
                                        "rychlosti strely od OD do DO po KROK, m/s"))
                       ->type_name(pick(language, "FROM:TO:STEP", "OD:DO:KROK"));
    parameters_.addTo(command, language);
    output_.addTo(command, language);
}

void TableCommand::run(std::ostream& out, Language language) {
    if (rangeOption_->count() == 0) {
        throw UsageError{pick(language, "table: --vs FROM:TO:STEP is required",
                              "table: chybi volba --vs OD:DO:KROK")};
    }
    const SpeedRange range = readRange(range_, language);
    const std::optional<long long> rows = rowCount(range);
    if (!rows) {
        throw UsageError{
            "--vs: '" + range_ + "' " +
            pick(language, "gives no rows: STEP must lead from FROM to TO, in at most 100000 rows",
                 "nedava zadne radky: KROK musi vest od OD k DO, nejvyse 100000 radku")};
    }
    const OutputStyle style = output_.resolve(language);
    const PendulumParameters p = parameters_.resolve(language);
    const TableReport report = computeTableReport(p, range, *rows);
    switch (style.format) {
        case OutputFormat::text:
            writeText(out, report);
            break;
        case OutputFormat::csv:
            writeCsv(out, report, style.separator);
            break;
        case OutputFormat::json:
            writeJson(out, report);
            break;
    }
}

}  // namespace kyvadlo
