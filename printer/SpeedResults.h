#pragma once

#include <string>
#include <vector>

#include "analysis/SpeedReport.h"
#include "printer/Record.h"
#include "texts/Edition.h"

namespace kyvadlo {

// How the speed command prints: the coverage factor k of the expanded
// uncertainty, and whether csv adds the summary table.
struct SpeedPrinting {
    double coverageFactor = 2.0;
    bool summary = false;
    Edition edition = Edition::original;  // the words of the text
};

// The speed command's results: json {"parameters", "measured",
// "measurements": [...], "without_drag", "with_drag"} with each model's
// statistics and its rounded "result"; csv a row a measurement, with what
// was measured and the parameters in columns of their own, and with
// `summary` a second table of the statistics and the rounded results; text
// the dialogue's lines of its choice 2 for each value, then the statistics
// in the same style and the results as a report states them. They read the
// report as they are printed: it must outlive them.
Results speedResults(const SpeedReport& report, const SpeedPrinting& printing = {});

// The json of the speed command for these inputs, as it prints it. Throws
// AnalysisFailure as computeSpeedReport does.
std::string speedJson(const PendulumParameters& p, Measured measured,
                      const std::vector<Real>& values, const InputUncertainties& uncertainties);

}  // namespace kyvadlo
