#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "analysis/SpeedReport.h"
#include "physics/PendulumParameters.h"

namespace kyvadlo {

// The inputs of a measured speed, in the order of its type B shares.
struct SpeedInput {
    static constexpr std::size_t ms = 0, mk = 1, r = 2, l = 3, measured = 4, count = 5;
};

// The partial derivatives of one model's bullet speed (m/s) by ms, mk (per
// kg), r, l (per m) and the measured value (per degree or m), in closed form
// at the parameters p and the measured value, where the speed exists.
// nullopt for an input by which the speed has no derivative there: the
// measured value at a zero deflection (the speed grows as |f| or as sqrt(y)),
// l at l = 0 (as sqrt(l)), and x or l where x reaches the length (the slope
// is infinite).
using SpeedSlopes = std::array<std::optional<double>, SpeedInput::count>;
SpeedSlopes speedSlopes(const PendulumParameters& p, Measured measured, double value, bool drag);

}  // namespace kyvadlo
