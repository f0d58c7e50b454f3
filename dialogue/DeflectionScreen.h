#pragma once

#include "console/Console.h"
#include "dialogue/RunState.h"
#include "real/Real.h"
#include "texts/Edition.h"

namespace kyvadlo {

// Choice 1: asks for vs, prints the deflection without and with drag and the
// balance coefficients.
void computeDeflection(Console& console, RunState& state);

// The three result lines, x, y and the deflection in degrees, for the angle
// alpha (rad).
void printDeflectionLines(Console& console, Edition edition, Real alpha, Real l);

}  // namespace kyvadlo
