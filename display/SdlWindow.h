#pragma once

#include <string>
#include <vector>

#include "graphics/PresentationBackend.h"

namespace kyvadlo {

// SDL's video drivers to try, in order, for the display that the
// environment names: a Wayland display first, then an X display. None
// means no window: left to itself SDL would open an invisible offscreen
// window, and the wait for a key would never end.
std::vector<std::string> sdlVideoDriversFor(const char* waylandDisplay, const char* display);

// The picture in a desktop window titled "Kyvadlo": 640 x 480 logical
// pixels, resizable, scaled by whole pixels with the aspect kept. SDL is
// loaded when this backend is first asked for, never linked, so a machine
// without it runs everything but the graph.
BackendCandidate sdlWindowCandidate();

}  // namespace kyvadlo
