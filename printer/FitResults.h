#pragma once

#include <string>

#include "analysis/FitReport.h"
#include "printer/Record.h"
#include "texts/Edition.h"

namespace kyvadlo {

// The fit command's results. json {"vs", "vs_uncertainty" (the combined
// standard uncertainty), "result" (as the speed command's: the rounded
// value and uncertainty, the relative and the expanded uncertainty and the
// statement), "angular_speed_rad_s", "impact_time_s", "drag": {"b_model",
// "b_fitted", "b_uncertainty"} (the last two null unless the drag was
// fitted), "residual_rms_deg", "points" (those fitted), "largest_deflection_deg":
// {"fitted_curve", "dialogue"}}; csv a row a point read: its line, t_s,
// theta_deg, the fitted curve's fitted_deg there, residual_deg, and
// in_fit (whether it lies in the range fitted); text the same numbers as
// the dialogue writes its results, in the edition's words and the
// five-decimal format (b in the exponent format), with the result lines. They read the report
// as they are printed: it must outlive them.
Results fitResults(const FitReport& report, Edition edition = Edition::original);

// The json of the fit command for a file's bytes and the request, as it
// prints it; for a file or points that cannot be fitted, {"problem": its
// kind's name, "line": the line it concerns or null, "column", "field"}
// (what the table reader says of it; null where it says nothing). Throws
// AnalysisFailure as computeFitReport does.
std::string fitJson(const ByteReader& read, const FitRequest& request);

// The same json for an outcome already computed.
std::string fitJson(const FitOutcome& outcome);

}  // namespace kyvadlo
