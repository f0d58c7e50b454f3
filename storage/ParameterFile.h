#pragma once

#include <string>

#include "physics/PendulumParameters.h"

namespace kyvadlo {

// The parameter file in the working directory.
inline constexpr const char* parameterFileName = "Kyvadlo.Dat";

// The run-time error code for a refusal of the file system (errno), for
// this file and for the other files the program writes: 2 missing, 3 no such
// folder, 5 access denied, 101 disk full, ...; refusals without a code of
// their own keep their errno number.
int fileErrorCode(int errnum);

// Reads the four values from the file at `path`. Throws RunTimeError with the
// file's error code (2 missing, 5 access denied, 106 malformed value, ...).
PendulumParameters loadParameters(const std::string& path = parameterFileName);

// Writes the four values to the file at `path` as four 17-character lines
// ended by CR LF (76 bytes). The old file is replaced in one step, so a
// failure leaves it as it was. Throws RunTimeError (5, 101, ...).
void saveParameters(const PendulumParameters& p, const std::string& path = parameterFileName);

}  // namespace kyvadlo
