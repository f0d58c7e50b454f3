#pragma once

#include "graphics/Framebuffer.h"
#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// The deflection of both pendulums in time over the first swing, from the
// impact to a tenth past the later largest deflection (or the later
// reaching of the top): white axes with the time in s and the angle in
// degrees, a grey grid, the pendulum without drag in light cyan and the one
// with drag in yellow, a cross and its value at each largest deflection, and
// a legend with the parameters above the plot. Throws RunTimeError where the
// swing's own formulas fail.
Framebuffer drawSwingPlot(const PendulumParameters& p, Real vs);

}  // namespace kyvadlo
