#pragma once

#include "dialogue/console/Console.h"
#include "model/RunState.h"

namespace kyvadlo {

// A drawing operation ran while graphics was not initialised: no way of
// showing the picture exists. main writes the graphics error line below the
// graph answer and ends the run with status 1.
struct GraphicsNotInitialized {};

// Plots both sides of the balance equation over 0.001 .. 3.0 rad, waits for
// a key and returns to a cleared console. Leaves menuChoice at 18.
void showBalanceGraph(Console& console, RunState& state);

}  // namespace kyvadlo
