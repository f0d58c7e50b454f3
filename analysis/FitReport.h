#pragma once

#include <cstddef>
#include <optional>
#include <variant>

#include "analysis/MeasurementTable.h"
#include "analysis/RoundedResult.h"
#include "analysis/SwingFit.h"
#include "analysis/TrackedSwing.h"
#include "physics/PendulumParameters.h"

namespace kyvadlo {

// The fit command's computation from a tracked file's bytes to its numbers,
// for the command line and the page alike.

struct FitRequest {
    PendulumParameters parameters;
    TrackedReading reading;  // its reach is set from the parameters
    SwingFitOptions fit;
    ParameterUncertainties uncertainties;
    double coverageFactor = 2.0;  // k of the expanded uncertainty
};

struct FitReport {
    PendulumParameters parameters;
    TrackedData data;  // every point read, with its line
    SwingFitResult fit;
    // The bullet speed's standard uncertainties, m/s: the fit's own (from
    // the covariance), the parameters' (type B; with input uncertainties
    // only), and both combined.
    double uFit;
    std::optional<double> uParameters;
    double uVs;
    ReportedResult result;  // vs as a report states it
    // The largest deflection of the fitted curve, and the one the dialogue
    // computes with drag for the fitted speed (the balance equation's root),
    // rad; none over the top, or where the dialogue's search stops.
    std::optional<double> largestFitted;
    std::optional<double> largestDialogue;
};

// Points that cannot be fitted: the problem and the line of the point it
// concerns (0: the points as a whole).
struct FitPointsProblem {
    FitProblem problem;
    std::size_t line = 0;
};

using FitOutcome = std::variant<FitReport, TableProblem, TrackedProblem, FitPointsProblem>;

// Reads the file and fits it. Parameters that the model's formulas refuse
// (l = 0, ms = 0) stop with an AnalysisFailure; the bullet speed's type B
// uncertainty is asked only with input uncertainties, and a fit of the
// moved parameters that fails is FitProblem::noConvergence.
FitOutcome computeFitReport(const ByteReader& read, const FitRequest& request);

}  // namespace kyvadlo
