#include "analysis/SpeedSlopes.h"

#include <cmath>

#include "physics/BulletSpeed.h"
#include "physics/Coefficients.h"
#include "physics/PhysicalConstants.h"

namespace kyvadlo {

namespace {

// The deflection f (rad) with its sine, its cosine and the rise 1 - cos f,
// each in the form its measured value gives directly (x/l is the sine,
// (l-y)/l the cosine and y/l the rise), and the rise without the
// cancellation of 1 - cos f at small deflections.
struct Deflection {
    double f;
    double sine;
    double cosine;
    double rise;
};

Deflection deflectionOf(const PendulumParameters& p, Measured measured, double value) {
    const double l = p.l.value();
    switch (measured) {
        case Measured::angle: {
            const double f = radiansFromDegrees(Real::checked(value)).value();
            const double half = std::sin(f / 2.0);
            return {f, std::sin(f), std::cos(f), 2.0 * half * half};
        }
        case Measured::x: {
            const double sine = value / l;
            const double cosine = std::sqrt(1.0 - sine * sine);
            return {angleFromX(p, Real::checked(value)).value(), sine, cosine,
                    sine * sine / (1.0 + cosine)};
        }
        case Measured::y:
            break;
    }
    const double cosine = (l - value) / l;
    return {angleFromY(p, Real::checked(value)).value(), std::sqrt(1.0 - cosine * cosine), cosine,
            value / l};
}

// The swing's part of the speed, v = K*sqrt(Q) with K = (ms+mk)/ms and
// Q = 19.62*l*P: P is the rise without drag and
// G/(1+4b^2) = (e^(2bf)*(2b*sin f - cos f) + 1)/(1+4b^2) with it.
struct Swing {
    double P;
    double byB;  // dP/db
    double byF;  // dP/df divided by sin f: 1 without drag, e^(2bf) with it
};

Swing swingOf(const Deflection& d, double b, bool drag) {
    if (!drag) {
        return {d.rise, 0.0, 1.0};
    }
    const double grown = std::exp(2.0 * b * d.f);
    const double divisor = 1.0 + 4.0 * b * b;
    // G = e^(2bf)*(1 - cos f) + (2b*e^(2bf)*sin f - (e^(2bf) - 1)): the
    // same G, with no 1 - 1 at small deflections.
    const double G = grown * d.rise + (2.0 * b * grown * d.sine - std::expm1(2.0 * b * d.f));
    const double byB = 2.0 * grown * (d.f * (2.0 * b * d.sine - d.cosine) + d.sine);
    const double P = G / divisor;
    return {P, (byB - 8.0 * b * P) / divisor, grown};
}

}  // namespace

SpeedSlopes speedSlopes(const PendulumParameters& p, Measured measured, double value, bool drag) {
    const double ms = p.ms.value();
    const double mk = p.mk.value();
    const double r = p.r.value();
    const double l = p.l.value();
    const double m = ms + mk;
    const double g2 = twiceG.value();
    const double c = dragConstant.value();
    const double b = drag ? computeDragCoefficient(p).value() : 0.0;
    const Deflection d = deflectionOf(p, measured, value);
    const Swing s = swingOf(d, b, drag);

    // dQ/dx for each input: through P's b = c*r^2*l/(2*(ms+mk)), through l
    // itself and through f where f depends on the input. dP/df = byF*sin f,
    // so for y the sine cancels against df/dy = 1/(l*sin f), and the slope
    // stays finite at the top and the bottom.
    const double byB = g2 * l * s.byB;
    std::array<double, SpeedInput::count> Q{};
    Q[SpeedInput::ms] = byB * (-b / m);
    Q[SpeedInput::mk] = byB * (-b / m);
    Q[SpeedInput::r] = byB * (c * r * l / m);
    const double lThroughB = byB * (c * r * r / (2.0 * m));
    switch (measured) {
        case Measured::angle:
            Q[SpeedInput::l] = g2 * s.P + lThroughB;
            Q[SpeedInput::measured] = g2 * l * s.byF * d.sine * (pi.value() / 180.0);
            break;
        case Measured::x:
            // f = arcsin(x/l): df/dx = 1/(l*cos f), df/dl = -(x/l)/(l*cos f).
            Q[SpeedInput::l] = g2 * (s.P - s.byF * d.sine * d.sine / d.cosine) + lThroughB;
            Q[SpeedInput::measured] = g2 * s.byF * d.sine / d.cosine;
            break;
        case Measured::y:
            // f = arccos(1 - y/l): sin f*df/dl = -y/l^2, the rise over l.
            // Without drag P is that rise: the speed sqrt(19.62*y)*K does not
            // depend on l, and the difference is exactly 0.
            Q[SpeedInput::l] = g2 * (s.P - s.byF * d.rise) + lThroughB;
            Q[SpeedInput::measured] = g2 * s.byF;
            break;
    }

    const double K = m / ms;
    std::array<double, SpeedInput::count> byK{};
    byK[SpeedInput::ms] = -mk / (ms * ms);
    byK[SpeedInput::mk] = 1.0 / ms;
    const double root = std::sqrt(g2 * l * s.P);

    SpeedSlopes slopes;
    if (root == 0.0) {
        // No rise or no length: the speed is 0, and stays 0 while the one
        // that makes it 0 stays; by that one it grows as |f|, sqrt(y) or
        // sqrt(l), with no derivative at 0.
        slopes.fill(0.0);
        if (s.P == 0.0 && l != 0.0) {
            slopes[SpeedInput::measured] = std::nullopt;
        }
        if (l == 0.0 && s.P != 0.0) {
            slopes[SpeedInput::l] = std::nullopt;
        }
        return slopes;
    }
    for (std::size_t i = 0; i < SpeedInput::count; ++i) {
        const double slope = byK[i] * root + K * Q[i] / (2.0 * root);
        if (std::isfinite(slope)) {
            slopes[i] = slope;
        }
    }
    return slopes;
}

}  // namespace kyvadlo
