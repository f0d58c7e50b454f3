#pragma once

#include <optional>
#include <string>

namespace kyvadlo {

// The shortest decimal text that reads back as the same double ("0.01",
// "300", "1e-05"), for the CSV and JSON output.
std::string fullPrecision(double value);

}  // namespace kyvadlo
