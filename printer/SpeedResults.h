#pragma once

#include <string>
#include <vector>

#include "analysis/SpeedReport.h"
#include "printer/Record.h"

namespace kyvadlo {

// The speed command's results: json {"parameters", "measured",
// "measurements": [...], "without_drag", "with_drag"} with each model's
// statistics; csv a row a measurement, then a row a statistic, the first
// field naming the row; text the dialogue's lines of its choice 2 for each
// value, then the statistics in the same style. They read the report as
// they are printed: it must outlive them.
Results speedResults(const SpeedReport& report);

// The json of the speed command for these inputs, as it prints it. Throws
// AnalysisFailure as computeSpeedReport does.
std::string speedJson(const PendulumParameters& p, Measured measured,
                      const std::vector<Real>& values, const InputUncertainties& uncertainties);

}  // namespace kyvadlo
