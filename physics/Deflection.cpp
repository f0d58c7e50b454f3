#include "physics/Deflection.h"

#include <cmath>

#include "physics/PhysicalConstants.h"

namespace kyvadlo {

namespace {

// The search refines its step by tenths until the step is below this, rad.
constexpr Real smallestStep = 1e-8;

// The angle, -pi to pi, whose sine and cosine are in the ratio of across
// to along. Both legs are checked reals, so the angle cannot fail.
Real angleOfLegs(Real across, Real along) {
    return Real::checked(std::atan2(across.value(), along.value()));
}

// Whether the probe fi lies beyond the first root of the balance equation,
// where the squared angular speed R - L would be negative.
bool isPastRoot(const BalanceCoefficients& c, Real fi) {
    // The pendulum cannot swing past the top and come back, so a probe
    // beyond pi lies past the first root however the two sides compare
    // there. Without this a step of a whole radian could jump over the
    // root and land in a later interval where L <= R again.
    if (fi > pi) {
        return true;
    }
    const Real left = sin(fi) * c.k1 - cos(fi) * c.k2;
    const Real right = exp((-2.0 * c.b) * fi) * c.k3;
    return left > right;
}

}  // namespace

Real deflectionCosine(const PendulumParameters& p, Real vs) {
    const Real numerator = ((p.ms * p.ms) * vs) * vs;
    const Real denominator = ((sqr(p.mk + p.ms)) * p.l) * twiceG;
    return 1.0 - numerator / denominator;
}

// Both inverses form the other leg first, so |u| > 1 stops at its square
// root, and then take the angle from the two legs: that covers the whole
// swing, past 90 degrees included, where the quotient of the legs would
// fold the angle back or divide by zero.
Real angleFromCosine(Real u) {
    const Real sine = sqrt(1.0 - sqr(u));
    return angleOfLegs(sine, u);
}

Real angleFromSine(Real u) {
    const Real cosine = sqrt(1.0 - sqr(u));
    return angleOfLegs(u, cosine);
}

DragSearch findDragDeflection(const BalanceCoefficients& c) {
    DragSearch s{0.0, 1.0, 0};
    do {
        s.fi = s.fi + s.h;
        ++s.probes;
        if (isPastRoot(c, s.fi)) {
            // Back to the last probe below the root, and on in finer steps.
            s.fi = s.fi - s.h;
            s.h = s.h / 10.0;
        }
    } while (!(s.h < smallestStep));
    return s;
}

Real xCoordinate(Real alpha, Real l) {
    return sin(alpha) * l;
}

Real yCoordinate(Real alpha, Real l) {
    return (1.0 - cos(alpha)) * l;
}

Real degreesFromRadians(Real alpha) {
    return (alpha / pi) * 180.0;
}

BallPosition ballPositionAt(Real alpha, Real l) {
    return {xCoordinate(alpha, l), yCoordinate(alpha, l), degreesFromRadians(alpha)};
}

}  // namespace kyvadlo
