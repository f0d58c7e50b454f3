#pragma once

#include <ostream>
#include <string_view>

#include "real/Real.h"

namespace kyvadlo {

// A result line as the dialogue prints it: the label, the value in the
// five-decimal format directly behind it, the line end.
void writeTextLine(std::ostream& out, std::string_view label, Real value);

}  // namespace kyvadlo
