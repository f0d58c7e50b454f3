#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kyvadlo {

// A CSV field for a number in full precision; empty for a value that does
// not exist.
std::string csvNumber(std::optional<double> value);

// The fields joined by the separator and ended by a line end. The fields
// are names and numbers, none of which holds a usable separator, so none
// needs quoting.
void writeCsvLine(std::ostream& out, const std::vector<std::string>& fields, char separator);

}  // namespace kyvadlo
