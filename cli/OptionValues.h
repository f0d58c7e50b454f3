#pragma once

#include <string>
#include <vector>

#include "real/Real.h"
#include "texts/Language.h"

namespace kyvadlo {

// The value of a number option, read by the dialogue's own number reader, so
// that exactly the forms the dialogue takes are taken here. Blanks around it
// are allowed; anything else beside the one number is a UsageError naming
// the option and the value.
Real readOptionReal(const std::string& option, const std::string& text, Language language);

// A list of numbers separated by commas ("10,12.5,11").
std::vector<Real> readOptionRealList(const std::string& option, const std::string& text,
                                     Language language);

}  // namespace kyvadlo
