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

// Both pendulums advanced to the time t (s, not before where they stand),
// then drawn as the frame of that moment.
void drawSwingFrameAt(Framebuffer& frame, SwingIntegration& withoutDrag, SwingIntegration& withDrag,
                      double t);

}  // namespace kyvadlo
