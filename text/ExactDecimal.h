#pragma once

#include <string>

namespace kyvadlo {

// A positive decimal number d1.d2d3... × 10^exponent, written with every
// digit it needs; digits[0] is never '0'.
struct Decimal {
    std::string digits;
    int exponent;  // power of ten of the first digit
};

// The exact decimal value of a positive finite double. A double is an
// integer times a power of two, so its decimal expansion is finite.
Decimal exactDecimal(double magnitude);

// The number rounded half up to `count` significant digits (count >= 1):
// a first dropped digit of 5 or more raises the last kept one, and a carry
// past the first digit raises the exponent. Shorter numbers get zeros.
Decimal roundSignificant(Decimal number, int count);

}  // namespace kyvadlo
