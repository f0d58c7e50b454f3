#pragma once

#include "console/Console.h"
#include "physics/PendulumParameters.h"
#include "texts/Edition.h"

namespace kyvadlo {

// Asks for the four parameters and saves them to the parameter file.
void enterAndSaveParameters(Console& console, Edition edition, PendulumParameters& p);

}  // namespace kyvadlo
