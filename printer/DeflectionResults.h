#pragma once

#include <string>

#include "analysis/DeflectionReport.h"
#include "printer/Record.h"
#include "texts/Edition.h"

namespace kyvadlo {

// The deflection command's results: json {"parameters", "vs", "without_drag",
// "with_drag", "coefficients", "energy"}, csv the same on one row, text the
// dialogue's lines of its choice 1 and the energy in their style.
Results deflectionResults(const DeflectionReport& report, Edition edition = Edition::original);

// The json of the deflection command for these inputs, as it prints it.
// Throws AnalysisFailure as computeDeflectionReport does.
std::string deflectionJson(const PendulumParameters& p, Real vs);

}  // namespace kyvadlo
