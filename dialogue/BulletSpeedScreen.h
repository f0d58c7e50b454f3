#pragma once

#include "console/Console.h"
#include "dialogue/RunState.h"

namespace kyvadlo {

// Choice 2: asks how the deflection is given, prints both bullet speeds and
// waits for a key.
void computeBulletSpeed(Console& console, RunState& state);

}  // namespace kyvadlo
