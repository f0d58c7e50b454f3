#pragma once

#include <string>

namespace kyvadlo {

// Numbers as the pictures write them, the same in the program and in the
// browser build (whose C++ library has no std::to_chars for doubles; the C
// library's printf rounds as exactly there).

// `decimals` decimals, rounded to nearest: "0.50", "-3.142".
std::string decimalsText(double v, int decimals);

// At most `digits` significant digits, no trailing zeros: "0.01", "1e-07".
std::string significantText(double v, int digits);

}  // namespace kyvadlo
