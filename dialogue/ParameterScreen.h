#pragma once

#include "console/Console.h"
#include "physics/PendulumParameters.h"

namespace kyvadlo {

// Asks for the four parameters and saves them to the parameter file.
void enterAndSaveParameters(Console& console, PendulumParameters& p);

}  // namespace kyvadlo
