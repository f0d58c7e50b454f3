#pragma once

#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// Degrees typed at the console to radians: (a/180)*pi.
Real radiansFromDegrees(Real degrees);

// Sine of the deflection for a typed x coordinate (m): x/l.
Real sineFromX(const PendulumParameters& p, Real x);

// Cosine of the deflection for a typed y coordinate (m): (l-y)/l.
Real cosineFromY(const PendulumParameters& p, Real y);

// The deflection (rad) for a typed x coordinate (m): arcsin(x/l).
Real angleFromX(const PendulumParameters& p, Real x);

// The deflection (rad) for a typed y coordinate (m): arccos((l-y)/l).
Real angleFromY(const PendulumParameters& p, Real y);

// Bullet speed (m/s) that deflects the pendulum by f (rad), without drag.
Real speedWithoutDrag(const PendulumParameters& p, Real f);

// Bullet speed (m/s) that deflects the pendulum by f (rad) against the drag b.
Real speedWithDrag(const PendulumParameters& p, Real b, Real f);

}  // namespace kyvadlo
