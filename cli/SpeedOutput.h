#pragma once

#include <ostream>

#include "analysis/SpeedReport.h"
#include "cli/OutputOptions.h"

namespace kyvadlo {

// The speed command's results in the chosen form.
void writeSpeedReport(std::ostream& out, const SpeedReport& report, const OutputStyle& style);

}  // namespace kyvadlo
