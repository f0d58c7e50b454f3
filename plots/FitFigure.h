#pragma once

#include "analysis/FitReport.h"
#include "figure/Figure.h"
#include "texts/Language.h"

namespace kyvadlo {

// The samples of the fitted curve.
inline constexpr int fitFigureSamples = 1200;

// A fitted swing: the tracked deflections in degrees against time (those
// fitted as filled circles, those outside the range in grey squares) under
// the fitted curve, from the first point to the last, the impact time marked;
// under it the residuals (tracked minus fitted, degrees) of the points
// fitted. The caption: the parameters and the result.
Figure fitFigure(const FitReport& report, Language language);

}  // namespace kyvadlo
