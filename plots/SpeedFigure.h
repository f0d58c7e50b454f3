#pragma once

#include "analysis/SpeedReport.h"
#include "figure/Figure.h"
#include "texts/Language.h"

namespace kyvadlo {

// The bullet speed of each measurement as a point, their mean as a line and
// around it the band of +- the combined uncertainty (or of +- the type A
// one when no input uncertainty was given): without drag in the upper
// panel, with drag in the lower one.
Figure speedFigure(const SpeedReport& report, Language language);

}  // namespace kyvadlo
