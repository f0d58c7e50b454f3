#pragma once

#include "console/Console.h"
#include "graphics/PresentationBackend.h"

namespace kyvadlo {

// Every way this program has of showing the picture, in the order they are
// tried: a desktop window first. Backends that draw into the terminal
// itself belong after it; the console is theirs to write through.
BackendCandidates presentationBackends(Console& console);

}  // namespace kyvadlo
