/*
 * Computes a table of pendulum deflections over a range of bullet speeds. rowCount turns the range
 * into a number of rows or refuses it; computeTableReport takes that number as given and builds
 * the rows in order. The drag coefficient does not depend on the speed, so it is computed once and
 * handed to rowFor for each row.
 */
#include "analysis/TableReport.h"

#include <cmath>

#include "analysis/AnalysisFailure.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"

namespace kyvadlo {

namespace {

// Steps that land within this fraction of a step beyond `to` still count,
// so that 0:1:0.1 ends at 1 despite the rounding of 0.1.
constexpr double endTolerance = 1e-9;

TableRow rowFor(const PendulumParameters& p, Real b, Real vs) {
    TableRow row;
    row.vs = vs;
    const Real u = computeStep(ComputationStep::general, [&] { return deflectionCosine(p, vs); });
    Real f;
    // The cosine is computed before the try, so that only a fault of angleFromCosine can mark the
    // row as over the top.
    try {
        f = angleFromCosine(u);
    } catch (const RunTimeError& e) {
        if (e.code != errc::invalidFloatingPointOperation) {
            throw AnalysisFailure{e.code, ComputationStep::general};
        }
        // The dialogue stops here; the table notes it and goes on.
        row.overTheTop = true;
        return row;
    }
    const Real without =
        computeStep(ComputationStep::general, [&] { return degreesFromRadians(f); });
    const Real with = computeStep(ComputationStep::general, [&] {
        return degreesFromRadians(findDragDeflection(computeBalanceCoefficients(p, vs, b)).fi);
    });
    row.withoutDrag = without;
    row.withDrag = with;
    // At rest the quotient would be undefined, so the correction stays empty. 20 degrees without
    // drag and 19 with it give -5 per cent.
    if (without.value() != 0.0) {
        row.correctionPercent = (with.value() - without.value()) / without.value() * 100.0;
    }
    return row;
}

}  // namespace

std::optional<long long> rowCount(const SpeedRange& range) {
    const double from = range.from.value();
    const double to = range.to.value();
    const double step = range.step.value();
    if (step == 0.0) {
        return from == to ? std::optional<long long>(1) : std::nullopt;
    }
    const double steps = (to - from) / step;
    if (steps < -endTolerance) {
        return std::nullopt;
    }
    // Negated so that NaN is refused too; an infinite quotient also stops here, before the cast to
    // an integer.
    if (!(steps < static_cast<double>(largestTable))) {
        return std::nullopt;
    }
    return static_cast<long long>(std::floor(steps + endTolerance)) + 1;
}

TableReport computeTableReport(const PendulumParameters& p, const SpeedRange& range,
                               long long rows) {
    TableReport report{p, {}};
    const Real b = computeStep(ComputationStep::general, [&] { return computeDragCoefficient(p); });
    for (long long i = 0; i < rows; ++i) {
        // Each speed from the start, so that no rounding piles up.
        const double at = range.from.value() + static_cast<double>(i) * range.step.value();
        const double last = range.to.value();
        // With 0:0.3:0.1 the last speed comes out as 0.30000000000000004; it is within the
        // tolerance of the end, so exactly 0.3 is used.
        const bool endsAtTo =
            i == rows - 1 && std::fabs(at - last) <= endTolerance * std::fabs(range.step.value());
        const Real vs = computeStep(ComputationStep::general,
                                    [&] { return Real::checked(endsAtTo ? last : at); });
        report.rows.push_back(rowFor(p, b, vs));
    }
    return report;
}

}  // namespace kyvadlo
