#pragma once

#include <optional>
#include <vector>

#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// The speeds of a table: from, from+step, ... up to `to` (both ends
// included where the steps meet them), m/s.
struct SpeedRange {
    Real from;
    Real to;
    Real step;
};

// The most rows a table may have; a range asking more is a usage error.
inline constexpr long long largestTable = 100000;

// The number of rows of the range, or nullopt when the step is 0 or runs
// away from `to`, or when there would be more than largestTable rows.
std::optional<long long> rowCount(const SpeedRange& range);

struct TableRow {
    Real vs;  // m/s
    // The deflections, degrees, and (with - without)/without in per cent;
    // nullopt over the top, and the correction also at rest.
    std::optional<Real> withoutDrag;
    std::optional<Real> withDrag;
    std::optional<double> correctionPercent;
    bool overTheTop = false;  // the bullet carries the pendulum over the top
};

struct TableReport {
    PendulumParameters parameters;
    std::vector<TableRow> rows;
};

// One row a speed of the range, by the dialogue's functions. A speed that
// carries the pendulum over the top is a row that says so; any other
// failure stops the table with an AnalysisFailure.
TableReport computeTableReport(const PendulumParameters& p, const SpeedRange& range,
                               long long rows);

}  // namespace kyvadlo
