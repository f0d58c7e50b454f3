#pragma once

#include "graphics/Framebuffer.h"
#include "physics/Swing.h"

namespace kyvadlo {

// One pendulum of the animation at one moment.
struct PendulumView {
    double t;        // time since the impact, s
    double theta;    // deflection, rad (beyond pi once it has gone round)
    double highest;  // largest theta reached so far, rad
    double lowest;   // smallest theta reached so far, rad
};

// One frame of the animation, drawn afresh over the whole framebuffer: the
// pendulum without drag on the left, the one with drag on the right, each
// with its rod, its ball, the arc of the angles it has reached so far (a
// whole circle once it has gone round) with a tick at either end, and the
// time, the angle and the largest angle as text.
void drawSwingFrame(Framebuffer& frame, const PendulumView& withoutDrag,
                    const PendulumView& withDrag);

// The most steps of either integration that one frame takes: about a
// millisecond of work, well within a frame's time, so that the animation
// looks at the keys again in time whatever the step. A typical swing takes
// 200 steps a frame.
inline constexpr long long mostSwingStepsPerFrame = 20'000;

// Both pendulums advanced to the time t (s, not before where they stand),
// then drawn as the frame of that moment. Where reaching t would take more
// than mostSwingStepsPerFrame steps (a swing of a very fine step), they go
// as far as those steps take the slower of the two and the frame shows that
// moment: the animation then runs slower than true time. The moment shown is
// returned, s.
double drawSwingFrameAt(Framebuffer& frame, SwingIntegration& withoutDrag,
                        SwingIntegration& withDrag, double t);

}  // namespace kyvadlo
