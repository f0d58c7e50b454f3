#pragma once

#include "console/Console.h"
#include "dialogue/RunState.h"
#include "graphics/Graphics.h"

namespace kyvadlo {

// Shows the balance graph by the first display that can, waits for a key or
// the picture's dismissal and returns to a cleared console. Records the
// graph's last angle and label in the state and leaves menuChoice at 18.
void showBalanceGraph(Console& console, RunState& state);

// The same on the given graphics layer, whose backends show the picture.
void showBalanceGraph(Console& console, RunState& state, Graphics& graphics);

}  // namespace kyvadlo
