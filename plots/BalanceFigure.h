#pragma once

#include "figure/Figure.h"
#include "physics/Coefficients.h"
#include "physics/PendulumParameters.h"
#include "texts/Language.h"

namespace kyvadlo {

// The samples of each side over the graph's 0.001 .. 3 rad.
inline constexpr int balanceFigureSamples = 600;

// The two sides of the balance equation, k1*sin(f) - k2*cos(f) and
// k3*e^(-2*b*f), against the deflection in degrees over the dialogue's
// graph's 0.001 .. 3 rad, the vertical axis fitted to both curves so that
// their crossing is in view, and the first root (the deflection with drag)
// marked with its value. Throws RunTimeError where the drag search fails.
Figure balanceFigure(const PendulumParameters& p, Real vs, const BalanceCoefficients& c,
                     Language language);

}  // namespace kyvadlo
