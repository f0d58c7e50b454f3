#pragma once

#include <ostream>

#include "cli/OutputOptions.h"
#include "cli/SpeedReport.h"

namespace kyvadlo {

// The speed command's results in the chosen form.
void writeSpeedReport(std::ostream& out, const SpeedReport& report, const OutputStyle& style);

}  // namespace kyvadlo
