#pragma once

#include <optional>

#include "figure/Figure.h"
#include "physics/PendulumParameters.h"
#include "real/Real.h"
#include "texts/Language.h"

namespace kyvadlo {

// The samples of each curve of a swing picture.
inline constexpr int swingFigureSamples = 1200;

// theta(t) of both pendulums after the impact, in degrees: without drag
// solid, with drag dashed, each first largest deflection (or the reaching of
// the top) marked with its value; under it, the difference with drag minus
// without in degrees, where the drag's effect shows even when the curves
// lie on top of each other. Up to `until` s, or when not given a tenth past
// the later end of the two first swings. Throws RunTimeError where the
// swing's own formulas fail.
Figure swingFigure(const PendulumParameters& p, Real vs, std::optional<double> until,
                   Language language);

}  // namespace kyvadlo
