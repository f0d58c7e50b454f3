#pragma once

#include "console/Console.h"
#include "dialogue/RunState.h"

namespace kyvadlo {

// Asks for the four parameters and saves them to the parameter file.
void enterAndSaveParameters(Console& console, PendulumParameters& p);

// Choice 1: asks for vs, prints the deflection without and with drag and the
// balance coefficients.
void computeDeflection(Console& console, RunState& state);

// The three result lines "Souradnice x=", "Souradnice y=", "Vychylka f=" for
// the angle alpha (rad).
void printDeflectionLines(Console& console, Real alpha, Real l);

// Choice 2: asks how the deflection is given, prints both bullet speeds and
// waits for a key.
void computeBulletSpeed(Console& console, RunState& state);

}  // namespace kyvadlo
