#pragma once

#include <memory>

#include "cli/Command.h"

namespace kyvadlo {

// kyvadlo graph: the balance graph as the dialogue draws it, on the display
// or in a PNG file.
std::unique_ptr<Command> makeGraphCommand();

}  // namespace kyvadlo
