#pragma once

#include <string>

#include "analysis/TableReport.h"
#include "printer/Record.h"
#include "texts/Edition.h"

namespace kyvadlo {

// The table command's results: json {"parameters", "rows": [...]}, csv the
// rows, text the columns right-aligned as the dialogue prints numbers. They
// read the report as they are printed: it must outlive them.
Results tableResults(const TableReport& report, Edition edition = Edition::original);

// The json of the table command for these inputs, as it prints it; `rows`
// as rowCount gives it for the range. Throws AnalysisFailure as
// computeTableReport does.
std::string tableJson(const PendulumParameters& p, const SpeedRange& range, long long rows);

}  // namespace kyvadlo
