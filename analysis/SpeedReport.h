#pragma once

#include <optional>
#include <string>
#include <vector>

#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// How the deflection was measured, as in the dialogue's sub-menu.
enum class Measured {
    angle,  // degrees
    x,      // horizontal displacement of the ball, m
    y,      // height of the ball above its rest position, m
};

// The name of the measured input in the shares ("angle", "x", "y").
const char* measuredName(Measured measured);

// The standard uncertainties given for the inputs; nullopt: not given.
struct InputUncertainties {
    std::optional<double> ms, mk, r, l;  // kg, kg, m, m
    std::optional<double> measured;      // degrees or m, as the values
    bool any() const { return ms || mk || r || l || measured; }
};

struct SpeedMeasurement {
    Real value;        // as measured, degrees or m
    Real withoutDrag;  // m/s
    Real withDrag;     // m/s
};

// The statistics of one model's speeds, m/s.
struct SpeedStatistics {
    double mean;
    std::optional<double> uA;  // two or more values
    // With input uncertainties only: the type B uncertainty at the mean
    // input, each input's contribution (ms, mk, r, l, the measured value;
    // nullopt where no uncertainty was given) and the combined uncertainty.
    std::optional<double> uB;
    std::vector<std::optional<double>> shares;
    std::optional<double> uCombined;
};

struct SpeedReport {
    PendulumParameters parameters;
    Measured measured;
    InputUncertainties uncertainties;
    double meanInput;  // the mean of the measured values
    std::vector<SpeedMeasurement> measurements;
    SpeedStatistics withoutDrag;
    SpeedStatistics withDrag;
};

// The bullet speeds for each measured value by the dialogue's own functions,
// and their statistics. Throws AnalysisFailure naming a failing step.
SpeedReport computeSpeedReport(const PendulumParameters& p, Measured measured,
                               const std::vector<Real>& values,
                               const InputUncertainties& uncertainties);

}  // namespace kyvadlo
