#pragma once

#include <string>

#include "analysis/AnalysisFailure.h"
#include "texts/Language.h"

namespace kyvadlo {

// The words of the message for a run-time error `code` in that step.
std::string failureWords(int code, ComputationStep where, Language language);

}  // namespace kyvadlo
