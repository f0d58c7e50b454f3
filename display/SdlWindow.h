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

// The exit status when the display of the graph window goes away under it.
inline constexpr int displayLostStatus = 253;

// The picture in a desktop window titled "Kyvadlo": 640 x 480 logical
// pixels, resizable, scaled by whole pixels with the aspect kept. SDL is
// loaded when this backend is first asked for, never linked, so a machine
// without it runs everything but the graph. A window that is not up within
// a few seconds counts as none; once it is up, a lost connection to its X
// display ends the run with displayLostStatus, the terminal's modes back.
BackendCandidate sdlWindowCandidate();

}  // namespace kyvadlo
