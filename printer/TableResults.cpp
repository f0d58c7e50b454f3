#include "printer/TableResults.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "printer/JsonPrinter.h"
#include "printer/ParametersRecord.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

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

Cell cellOf(const std::optional<Real>& v) {
    return v ? Cell(v->value()) : Cell();
}

}  // namespace

Results tableResults(const TableReport& report) {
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
    results.text = [&report](std::ostream& out) { writeText(out, report); };
    return results;
}

std::string tableJson(const PendulumParameters& p, const SpeedRange& range, long long rows) {
    const TableReport report = computeTableReport(p, range, rows);
    std::ostringstream out;
    printJson(out, tableResults(report).record);
    return out.str();
}

}  // namespace kyvadlo
