#pragma once

#include <cerrno>

#include "real/RunTimeError.h"
// fileErrorCode, errno's nearest documented code, is declared with the
// parameter file, for the other files the program writes as well.
#include "storage/ParameterFile.h"

namespace kyvadlo {

// A refusal of the file system: the run-time error of `errnum`, which a
// command may put in words of its own (strerror).
struct FileError : RunTimeError {
    int errnum = 0;
};

// Throws the FileError of `errnum`.
[[noreturn]] void failFile(int errnum);
// The refusal of a name that is no regular file, or a link not to follow
// (code 5); `errnum` says which for the words.
[[noreturn]] void failNotRegular(int errnum = EACCES);

}  // namespace kyvadlo
