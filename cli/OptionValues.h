#pragma once

#include <string>
#include <vector>

#include "real/Real.h"

namespace CLI {
class Option;
}  // namespace CLI

namespace kyvadlo {

// The value of a number option, read by the dialogue's own number reader, so
// that exactly the forms the dialogue takes are taken here, with a decimal
// comma in place of the point as well ("56,5" is 56.5). Blanks around it
// are allowed; anything else beside the one number is a UsageError naming
// the option and the value.
Real readOptionReal(const std::string& option, const std::string& text);

// The numbers of a list option, from each time it was given: each value
// holds one number or several, separated by blanks or semicolons
// ("56,5; 56,7", "56.5 56.7"). A comma is a decimal comma, never a
// separator, so "56,5" is one number.
std::vector<Real> readOptionRealList(const std::string& option,
                                     const std::vector<std::string>& texts);

// A UsageError when the option was not given: "COMMAND: --vs SPEED is
// required", named with the type of its value, so that every command requires
// an option the same way, worded by the command line in the user's language.
void requireGiven(const CLI::Option& option, const std::string& command);

}  // namespace kyvadlo
