#pragma once

#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// Where the energy of the bullet goes, J (kept fraction: no unit).
struct EnergyLedger {
    Real bullet;          // ms*vs^2/2
    Real afterCollision;  // (ms+mk)*V^2/2, V the common speed just after the impact
    Real keptFraction;    // ms/(ms+mk): what the perfectly inelastic impact keeps
    Real topWithoutDrag;  // (ms+mk)*g*y at the largest deflection without drag
    Real topWithDrag;     // the same with drag
    Real lostToDrag;      // afterCollision - topWithDrag
};

// Everything the deflection command reports for one bullet speed.
struct DeflectionReport {
    PendulumParameters parameters;
    Real vs;  // m/s
    BallPosition withoutDrag;
    BalanceCoefficients coefficients;
    BallPosition withDrag;
    EnergyLedger energy;
};

// The deflection for the bullet speed vs (m/s) by the dialogue's own
// functions in the dialogue's order, so the same values fail the same way.
// Throws AnalysisFailure naming the failing step.
DeflectionReport computeDeflectionReport(const PendulumParameters& p, Real vs);

}  // namespace kyvadlo
