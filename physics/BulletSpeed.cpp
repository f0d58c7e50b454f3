#include "physics/BulletSpeed.h"

#include "physics/Deflection.h"
#include "physics/PhysicalConstants.h"

namespace kyvadlo {

Real radiansFromDegrees(Real degrees) {
    return (degrees / 180.0) * pi;
}

Real sineFromX(const PendulumParameters& p, Real x) {
    return x / p.l;
}

Real cosineFromY(const PendulumParameters& p, Real y) {
    return (p.l - y) / p.l;
}

Real angleFromX(const PendulumParameters& p, Real x) {
    return angleFromSine(sineFromX(p, x));
}

Real angleFromY(const PendulumParameters& p, Real y) {
    return angleFromCosine(cosineFromY(p, y));
}

// vs = ((ms+mk)/ms) * sqrt((19.62*l) * (1-cos f)): the energy of the swing
// up to the height (1-cos f)*l, and the momentum of the impact.
Real speedWithoutDrag(const PendulumParameters& p, Real f) {
    const Real rise = 1.0 - cos(f);
    const Real root = sqrt((twiceG * p.l) * rise);
    const Real massRatio = (p.ms + p.mk) / p.ms;
    return massRatio * root;
}

// The closed form of the swing against the drag:
// vs = (ms+mk)/ms * sqrt(19.62*l*(e^(2*b*f)*(2*b*sin f - cos f) + 1)/(1 + 4*b^2)).
Real speedWithDrag(const PendulumParameters& p, Real b, Real f) {
    const Real cosine = cos(f);
    const Real sine = sin(f);
    const Real bracket = (2.0 * b) * sine - cosine;
    const Real grown = exp((2.0 * b) * f) * bracket + 1.0;
    const Real divisor = (4.0 * b) * b + 1.0;
    const Real root = sqrt(((twiceG * p.l) / divisor) * grown);
    return ((p.ms + p.mk) / p.ms) * root;
}

}  // namespace kyvadlo
