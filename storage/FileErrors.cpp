#include "storage/FileErrors.h"

#include <cerrno>

#include "real/RunTimeError.h"

namespace kyvadlo {

int fileErrorCode(int errnum) {
    switch (errnum) {
        case ENOENT:
            return errc::fileNotFound;
        case ENOTDIR:
            return errc::pathNotFound;
        case EMFILE:
        case ENFILE:
            return errc::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENXIO:   // a FIFO without a reader, a device that is not there
        case ELOOP:   // links in a loop, or a link where none may be
        case EEXIST:  // every temporary name taken
            return errc::accessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // beyond the file size limit
            return errc::diskWriteError;
        case EROFS:
            return errc::writeProtected;
        case EIO:
            return errc::generalFailure;
        default:
            return errnum;
    }
}

[[noreturn]] void failFile(int errnum) {
    FileError error;
    error.code = fileErrorCode(errnum);
    error.errnum = errnum;
    throw error;
}

[[noreturn]] void failNotRegular(int errnum) {
    FileError error;
    error.code = errc::accessDenied;
    error.errnum = errnum;
    throw error;
}

}  // namespace kyvadlo
