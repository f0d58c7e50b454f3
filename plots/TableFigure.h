#pragma once

#include "analysis/TableReport.h"
#include "figure/Figure.h"
#include "texts/Language.h"

namespace kyvadlo {

// The deflection against the bullet speed, without drag solid and with
// drag dashed, the speeds that carry the pendulum over the top marked on
// its line; under it the correction of the drag in per cent.
Figure tableFigure(const TableReport& report, Language language);

}  // namespace kyvadlo
