#pragma once

#include "real/Real.h"

namespace kyvadlo {

// pi as the program's texts and formulas use it.
inline constexpr Real pi = 3.14159265358979;
// The same pi as a double, for the swing's integration and its pictures,
// which compute in plain doubles; and the degrees of one radian by it.
inline constexpr double piAsDouble = pi.value();
inline constexpr double degreesPerRadian = 180.0 / piAsDouble;

// Drag constant c*hv*pi = 0.48 * 1.3 kg/m^3 * pi (drag coefficient of a
// sphere, density of air, and the pi of the cross-section pi*r^2), kg/m^3.
inline constexpr Real dragConstant = 1.9603538158400;

// Twice the gravitational acceleration 2*9.81, m/s^2.
inline constexpr Real twiceG = 19.62;

}  // namespace kyvadlo
