#pragma once

#include "dialogue/console/Console.h"
#include "graph/Graphics.h"
#include "model/RunState.h"

namespace kyvadlo {

// A drawing operation ran while graphics was not initialised: no way of
// showing the picture exists. main writes the graphics error line below the
// graph answer and ends the run with status 1.
struct GraphicsNotInitialized {};

// Plots both sides of the balance equation over 0.001 .. 3.0 rad, waits for
// a key and returns to a cleared console. Leaves menuChoice at 18.
void showBalanceGraph(Console& console, RunState& state);

// The same on the given graphics layer, whose backends show the picture.
void showBalanceGraph(Console& console, RunState& state, Graphics& graphics);

// The picture alone: opens graphics and draws the angle scale, the axes
// and both curves, leaving fi, menuChoice and labelText as the graph does.
// Throws RunTimeError on an arithmetic fault and GraphicsNotInitialized at
// the first drawing operation when graphics did not open.
void drawBalanceGraph(Graphics& graphics, RunState& state);

}  // namespace kyvadlo
