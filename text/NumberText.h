#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "real/Real.h"
#include "text/CharSource.h"

namespace kyvadlo {

// --- Reading: each read takes one value and then does the end-of-line step.
// A malformed token throws RunTimeError{106}.

// The first character of the line (CR for an empty line), then the end of
// the line. Blanks are not skipped.
unsigned char readAnswerLetter(CharSource& in);

// An integer token (decimal, or '$' and hexadecimal) of at most 32
// characters, reduced to its low 8 bits.
std::uint8_t readMenuNumber(CharSource& in);

// A real token of at most 64 characters; 0 when the data ends first.
Real readReal(CharSource& in);

// The double nearest to `decimal` (digits, an optional '.', an optional 'e'
// and exponent, as std::from_chars takes them); none when the text does not
// convert whole.
std::optional<double> nearestDouble(const std::string& decimal);

// Skips up to and including the next line end: CR with one LF directly
// after it, or a lone LF. Stops before a Ctrl-Z (26) or at the end of data.
void skipLineEnd(CharSource& in);

// --- Writing.

// The fixed 5-decimal screen format: "0.50000", "-2.50000", "10.00000".
std::string formatRealFixed(Real value);

// The 17-character file format: " 1.0000000000E-02", "-2.5000000000E+00".
std::string formatRealDefault(Real value);

// The shortest text that reads back as the same double ("0.1", "1e+300",
// "-2.5"), as std::to_chars writes it: by std::to_chars where the standard
// library has it for doubles, else by shortestBySearch.
std::string shortestText(double value);

// The same text found by trying 1 to 17 significant digits, each correctly
// rounded by the C library, until one reads back as the value; then written
// plain or with an exponent, whichever is shorter (plain on a tie), as
// std::to_chars writes it. For a standard library without std::to_chars
// for doubles (the browser build's); the tests hold it to std::to_chars.
std::string shortestBySearch(double value);

// Decimal digits with a leading '-' for negative values: "10", "-5".
std::string formatInteger(std::int32_t value);

}  // namespace kyvadlo
