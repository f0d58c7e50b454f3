#pragma once

#include <string_view>

#include "console/Console.h"
#include "real/Real.h"

namespace kyvadlo {

// The value in the fixed 5-decimal format at the cursor.
void writeRealFixed(Console& console, Real value);

// A result line: the label, the value directly behind it, the line end.
void writeResultLine(Console& console, std::string_view label, Real value);

}  // namespace kyvadlo
