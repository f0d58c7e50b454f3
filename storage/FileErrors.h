#pragma once

// fileErrorCode, errno's nearest documented code, is declared with the
// parameter file, for the other files the program writes as well.
#include "storage/ParameterFile.h"

namespace kyvadlo {

// Throws the RunTimeError of `errnum`.
[[noreturn]] void failFile(int errnum);
// The refusal of a name that is no regular file, or a link not to follow.
[[noreturn]] void failNotRegular();

}  // namespace kyvadlo
