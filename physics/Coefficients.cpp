/*
 * Computes the drag coefficient and the balance equation's record, where k2 must come first
 * because k1 and k3 are built from it.
 */
#include "physics/Coefficients.h"

#include "physics/PhysicalConstants.h"

namespace kyvadlo {

Real computeDragCoefficient(const PendulumParameters& p) {
    const Real denominator = (p.ms + p.mk) * 2.0;
    const Real numerator = ((dragConstant * p.r) * p.r) * p.l;
    return numerator / denominator;
}

BalanceCoefficients computeBalanceCoefficients(const PendulumParameters& p, Real vs, Real b) {
    BalanceCoefficients c;
    c.b = b;
    c.k2 = twiceG / (((4.0 * c.b) * c.b + 1.0) * p.l);
    c.k1 = (c.k2 * 2.0) * c.b;
    // The bullet's momentum is shared by both masses, and dividing by l makes the speed angular.
    const Real vu0 = (p.ms * vs) / ((p.ms + p.mk) * p.l);  // angular speed after the impact
    c.k3 = vu0 * vu0 - c.k2;
    return c;
}

}  // namespace kyvadlo
