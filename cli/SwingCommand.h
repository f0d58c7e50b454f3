#pragma once

#include <memory>

#include "cli/Command.h"

namespace kyvadlo {

// kyvadlo swing: the swing after the impact, without and with drag, animated
// on the display, as numbers, or as a theta(t) plot in a PNG file.
std::unique_ptr<Command> makeSwingCommand();

}  // namespace kyvadlo
