#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "graphics/Framebuffer.h"
#include "graphics/PresentationBackend.h"

namespace kyvadlo {

// Draws the picture as it is `seconds` after it was first shown, over the
// whole framebuffer.
using FrameDrawer = std::function<void(Framebuffer& frame, double seconds)>;

// The time between two frames of an animation, ms: 50 frames a second.
inline constexpr int animationFrameMs = 20;

// Shows the picture by the first of the candidates that opens, until a key
// in the terminal or in the picture, or the picture closed. Animated, a frame
// goes out every animationFrameMs at most, each drawn for the time it goes
// out at, so that the motion keeps true time; a display slower than that
// (a terminal over a slow link, whose writes block until it takes them)
// gets fewer frames, never a queue of old ones. Still, the picture is drawn
// once. False when no candidate opens. The console's ways out (BreakExit,
// SignalExit, TerminalLost) pass through, the picture closed first.
bool showFrames(Console& console, const BackendCandidates& candidates, const FrameDrawer& draw,
                bool animated);

// How showing a picture on the display ended.
struct ShowEnd {
    // The exit status of the run: 0 when the picture was shown until a key
    // or closed, else that of the console's way out (console/Endings.h), or
    // exitStatus::noPicture when nothing here can show one.
    int status = 0;
    bool nothingToShowOn = false;  // no window opens and the terminal shows no picture
};

// The same on the real terminal with the program's backends, a window first,
// else the terminal itself; the terminal restored on every way out. A
// failure of `draw` passes through, the terminal restored first. `notes` go
// on the terminal's screen, one a line, while a window shows the picture.
ShowEnd showOnDisplay(const FrameDrawer& draw, bool animated,
                      const std::vector<std::string>& notes);

}  // namespace kyvadlo
