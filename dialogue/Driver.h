#pragma once

#include "console/Console.h"
#include "dialogue/RunState.h"

namespace kyvadlo {

// The whole dialogue of one run, in its fixed order, from the first question
// to the end of the chosen computation. Failures leave it as exceptions.
void runDialogue(Console& console, RunState& state);

}  // namespace kyvadlo
