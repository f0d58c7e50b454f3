#pragma once

#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// The balance equation k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f), whose first root
// is the maximum deflection with drag.
struct BalanceCoefficients {
    Real k1;  // 2*b*k2, 1/s^2
    Real k2;  // 2*(g/l)/(1+4*b^2), 1/s^2
    Real k3;  // vu0^2 - k2, 1/s^2 (vu0: angular speed just after the impact)
    Real b;   // drag coefficient of the equation of motion, no unit
};

// b from the parameters: ((0.624*pi*r)*r)*l / ((ms+mk)*2).
Real computeDragCoefficient(const PendulumParameters& p);

// The whole record for the bullet speed vs (m/s) and the drag coefficient b
// of the same parameters.
BalanceCoefficients computeBalanceCoefficients(const PendulumParameters& p, Real vs, Real b);

}  // namespace kyvadlo
