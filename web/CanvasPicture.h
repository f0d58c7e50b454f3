#pragma once

#include "graphics/PresentationBackend.h"

namespace kyvadlo {

// The picture on the page's canvas "graph", 640 x 480 pixels in the
// standard 16 colours, laid over the terminal and scaled by whole device
// pixels. A click on it ends it; a key goes to the terminal as always.
BackendCandidate canvasCandidate();

}  // namespace kyvadlo
