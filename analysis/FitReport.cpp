/*
 * Fits a swing to the points of a tracked file and reports the bullet speed with its uncertainty.
 * computeFitReport reads the points, fits them, adds the parameters' share of the uncertainty when
 * asked, and sets the dialogue's deflection for the fitted speed beside that of the curve.
 * Unusable input comes back as one of the problem alternatives of FitOutcome, while a run-time
 * error of the formulas is thrown as an AnalysisFailure.
 */
#include "analysis/FitReport.h"

#include <cmath>

#include "analysis/Uncertainty.h"

#include "analysis/AnalysisFailure.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"

namespace kyvadlo {
namespace {

// The dialogue's deflection with drag for the speed vs; none where its
// search stops (a speed that carries the pendulum over the top).
std::optional<double> dialogueDeflection(const PendulumParameters& p, double vs) {
    // Caught here because the computeStep around the caller would turn the error into an
    // AnalysisFailure and lose a finished fit.
    try {
        const Real speed = Real::checked(vs);
        const Real b = computeDragCoefficient(p);
        return findDragDeflection(computeBalanceCoefficients(p, speed, b)).fi.value();
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

}  // namespace

FitOutcome computeFitReport(const ByteReader& read, const FitRequest& request) {
    const PendulumParameters& p = request.parameters;
    TrackedReading reading = request.reading;
    // Set before the reading, which is handed this geometry; a reach already in the request is
    // overwritten.
    reading.geometry.reach =
        computeStep(ComputationStep::general, [&] { return p.l + p.r; }).value();
    auto read_ = readTrackedSwing(read, reading);
    if (auto* problem = std::get_if<TableProblem>(&read_)) {
        return *problem;
    }
    if (auto* problem = std::get_if<TrackedProblem>(&read_)) {
        return *problem;
    }
    TrackedData data = std::get<TrackedData>(std::move(read_));
    return computeStep(ComputationStep::general, [&]() -> FitOutcome {
        const auto fitted = fitSwing(p, data.points, request.fit);
        if (const FitFailure* failure = std::get_if<FitFailure>(&fitted)) {
            // Only this problem is given a line; the point's index is looked up in data.lines.
            const std::size_t line =
                failure->problem == FitProblem::timeNotIncreasing ? data.lines[failure->point] : 0;
            return FitPointsProblem{failure->problem, line};
        }
        const SwingFitResult& fit = std::get<SwingFitResult>(fitted);
        std::optional<double> uParameters;
        if (request.uncertainties.any()) {
            uParameters = fittedSpeedTypeB(p, data.points, request.fit, request.uncertainties);
            if (!uParameters) {
                return FitPointsProblem{FitProblem::noConvergence};
            }
        }
        const double uVs = combinedUncertainty(fit.uVs, uParameters.value_or(0.0));
        // data is moved out after its last use; fit refers into fitted, so it is not affected.
        return FitReport{p,
                         std::move(data),
                         fit,
                         fit.uVs,
                         uParameters,
                         uVs,
                         reportResult(fit.vs, uVs, request.coverageFactor),
                         fittedLargestDeflection(fit),
                         dialogueDeflection(p, fit.vs)};
    });
}

}  // namespace kyvadlo
