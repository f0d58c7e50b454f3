#pragma once

#include "physics/PendulumParameters.h"
#include "printer/Record.h"

namespace kyvadlo {

// {"ms", "mk", "r", "l"}, the parameters a command computed with.
Record parametersRecord(const PendulumParameters& p);

}  // namespace kyvadlo
