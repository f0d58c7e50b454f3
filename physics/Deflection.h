#pragma once

#include "physics/Coefficients.h"
#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// Cosine of the deflection without drag for the bullet speed vs (m/s):
// u = 1 - (((ms*ms)*vs)*vs) / ((((mk+ms)^2)*l)*19.62).
Real deflectionCosine(const PendulumParameters& p, Real vs);

// The deflection (rad) whose cosine is u, over the full range 0 to pi.
// |u| > 1 stops with 207.
Real angleFromCosine(Real u);

// The deflection (rad) whose sine is u, from -pi/2 to pi/2. |u| > 1 stops
// with 207.
Real angleFromSine(Real u);

// The result of the step-refining search on the balance equation.
struct DragSearch {
    Real fi;     // deflection with drag, rad
    Real h;      // last step, rad
    int probes;  // number of angles tried
};

// The first root of the balance equation, by steps of 1, 0.1, 0.01, ... rad.
DragSearch findDragDeflection(const BalanceCoefficients& c);

// Position of the ball at the deflection alpha (rad), with the rest position
// as origin.
struct BallPosition {
    Real x;        // horizontal displacement, m: sin(alpha)*l
    Real y;        // height, m: (1-cos(alpha))*l
    Real degrees;  // the deflection in degrees: (alpha/pi)*180
};
BallPosition ballPositionAt(Real alpha, Real l);

// The three values of BallPosition one at a time, for callers that print
// each before the next is formed.
Real xCoordinate(Real alpha, Real l);
Real yCoordinate(Real alpha, Real l);
Real degreesFromRadians(Real alpha);

}  // namespace kyvadlo
