/*
 * Gives a computed table report three outputs in one Results object: a record for json, rows for
 * csv and a writer for aligned text. The rows and the text writer keep a reference to the report
 * and walk it when they are printed. tableJson runs the whole path in one call, from the inputs
 * through computeTableReport to a finished string.
 */
#include "printer/TableResults.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "printer/JsonPrinter.h"
#include "printer/ParametersRecord.h"
#include "text/NumberText.h"
#include "texts/ResultTexts.h"

namespace kyvadlo {

namespace {

// The columns a UTF-8 entry takes: one a character.
std::size_t columnsOf(const std::string& entry) {
    // A UTF-8 continuation byte has the form 10xxxxxx, so the mask leaves 0x80; the bytes counted
    // are the first of each character. The two bytes 0xC5 0x99 of "ř" count as one column.
    return static_cast<std::size_t>(std::count_if(entry.begin(), entry.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Columns right-aligned to their widest entry, two blanks apart; the mark of
// a swing over the top stands in the first deflection's column.
void writeText(std::ostream& out, const TableReport& report, Edition edition) {
    const auto label = [edition](ResultText key) { return std::string(resultText(edition, key)); };
    std::vector<std::array<std::string, 4>> lines;
    lines.push_back({label(ResultText::tableSpeed), label(ResultText::tableWithoutDrag),
                     label(ResultText::tableWithDrag), label(ResultText::tableCorrection)});
    for (const TableRow& row : report.rows) {
        // Tested first, because the deflections below are dereferenced unchecked: a row without
        // this mark must hold both.
        if (row.overTheTop) {
            lines.push_back({formatRealFixed(row.vs), label(ResultText::tableOverTheTop), "", ""});
            continue;
        }
        lines.push_back(
            {formatRealFixed(row.vs), formatRealFixed(*row.withoutDrag),
             formatRealFixed(*row.withDrag),
             row.correctionPercent ? formatRealFixed(Real::checked(*row.correctionPercent)) : ""});
    }
    // A full pass before any output, since the widest entry may stand in the last row; the
    // headings count too.
    std::array<std::size_t, 4> widths{};
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], columnsOf(line[i]));
        }
    }
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            text += std::string(i == 0 ? 0 : 2, ' ') +
                    std::string(widths[i] - columnsOf(line[i]), ' ') + line[i];
        }
        // Empty entries are padded like the others, so a row can end in blanks. For a line of
        // blanks only, npos + 1 wraps to 0 and the whole line goes.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    }
}

Cell cellOf(const std::optional<Real>& v) {
    return v ? Cell(v->value()) : Cell();
}

}  // namespace

Results tableResults(const TableReport& report, Edition edition) {
    Rows rows{{"vs", "deflection_without_drag_deg", "deflection_with_drag_deg",
               "correction_percent", "over_the_top"},
              [&report](const Rows::Take& take) {
                  for (const TableRow& row : report.rows) {
                      take({row.vs.value(), cellOf(row.withoutDrag), cellOf(row.withDrag),
                            numberCell(row.correctionPercent), row.overTheTop});
                  }
              }};
    Results results;
    results.record.add("parameters", parametersRecord(report.parameters)).add("rows", rows);
    results.rows = rows;
    results.text = [&report, edition](std::ostream& out) { writeText(out, report, edition); };
    return results;
}

std::string tableJson(const PendulumParameters& p, const SpeedRange& range, long long rows) {
    // This report is a local; the json is complete before the return, so the references into it
    // hold.
    const TableReport report = computeTableReport(p, range, rows);
    std::ostringstream out;
    printJson(out, tableResults(report).record);
    return out.str();
}

}  // namespace kyvadlo
