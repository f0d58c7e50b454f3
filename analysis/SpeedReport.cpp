#include "analysis/SpeedReport.h"

#include "analysis/AnalysisFailure.h"
#include "analysis/SpeedSlopes.h"
#include "analysis/Uncertainty.h"
#include "physics/BulletSpeed.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"

namespace kyvadlo {

namespace {

// The deflection (rad) for a measured value, as the dialogue forms it.
Real deflectionFor(const PendulumParameters& p, Measured measured, Real value) {
    switch (measured) {
        case Measured::angle:
            return radiansFromDegrees(value);
        case Measured::x:
            return angleFromSine(sineFromX(p, value));
        case Measured::y:
            return angleFromCosine(cosineFromY(p, value));
    }
    return 0.0;
}

ComputationStep stepOf(Measured measured) {
    switch (measured) {
        case Measured::x:
            return ComputationStep::xOutOfReach;
        case Measured::y:
            return ComputationStep::yOutOfReach;
        case Measured::angle:
            break;
    }
    return ComputationStep::general;
}

// One measured value's deflection and the speed of one model, each step
// named in the failure.
Real speedStep(const PendulumParameters& p, Real b, Measured measured, Real value, bool drag) {
    const Real f = computeStep(stepOf(measured), [&] { return deflectionFor(p, measured, value); });
    return computeStep(drag ? ComputationStep::noDragSpeed : ComputationStep::general,
                       [&] { return drag ? speedWithDrag(p, b, f) : speedWithoutDrag(p, f); });
}

SpeedStatistics statisticsOf(const std::vector<double>& speeds, const SpeedReport& r, Real b,
                             bool drag) {
    SpeedStatistics s;
    s.mean = mean(speeds);
    s.uA = typeAUncertainty(speeds);
    const InputUncertainties& u = r.uncertainties;
    if (!u.any()) {
        return s;
    }
    // The budget is taken at the mean input, which must have a speed itself.
    const PendulumParameters& p = r.parameters;
    speedStep(p, b, r.measured, Real::checked(r.meanInput), drag);
    const SpeedSlopes slopes = speedSlopes(p, r.measured, r.meanInput, drag);
    const std::optional<TypeBBudget> budget =
        typeBFromSlopes({slopes.begin(), slopes.end()}, {u.ms, u.mk, u.r, u.l, u.measured});
    if (!budget) {
        throw AnalysisFailure{errc::invalidFloatingPointOperation, ComputationStep::typeBSlope};
    }
    s.uB = budget->uB;
    s.shares = budget->shares;
    s.uCombined = combinedUncertainty(s.uA, budget->uB);
    // A statistic beyond the program's numbers stops the series as any
    // other result beyond them does, in whatever form it is to be printed.
    computeStep(ComputationStep::general, [&] {
        for (const std::optional<double> v : {s.uA, s.uB, s.uCombined}) {
            if (v) {
                (void)Real::checked(*v);
            }
        }
        for (const std::optional<double> v : s.shares) {
            if (v) {
                (void)Real::checked(*v);
            }
        }
    });
    return s;
}

}  // namespace

const char* measuredName(Measured measured) {
    switch (measured) {
        case Measured::angle:
            return "angle";
        case Measured::x:
            return "x";
        case Measured::y:
            return "y";
    }
    return "";
}

SpeedReport computeSpeedReport(const PendulumParameters& p, Measured measured,
                               const std::vector<Real>& values,
                               const InputUncertainties& uncertainties) {
    SpeedReport r{p, measured, uncertainties, 0.0, {}, {}, {}};
    // b first, as in the dialogue: impossible parameters stop here.
    const Real b = computeStep(ComputationStep::general, [&] { return computeDragCoefficient(p); });
    std::vector<double> inputs;
    std::vector<double> without;
    std::vector<double> with;
    for (const Real value : values) {
        const SpeedMeasurement m{value, speedStep(p, b, measured, value, false),
                                 speedStep(p, b, measured, value, true)};
        r.measurements.push_back(m);
        inputs.push_back(value.value());
        without.push_back(m.withoutDrag.value());
        with.push_back(m.withDrag.value());
    }
    r.meanInput = mean(inputs);
    r.withoutDrag = statisticsOf(without, r, b, /*drag=*/false);
    r.withDrag = statisticsOf(with, r, b, /*drag=*/true);
    return r;
}

}  // namespace kyvadlo
