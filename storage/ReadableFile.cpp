/*
 * Opens a regular file or borrows standard input, and reads either through one call that starts
 * again when a signal interrupts it.
 */
#include "storage/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/FileErrors.h"

namespace kyvadlo {

ReadableFile ReadableFile::openRegular(const std::string& path) {
    // O_NONBLOCK: a FIFO of that name must not hang the open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
        failFile(errno);
    }
    struct stat status {};
    // The open descriptor is examined, not the path, so the file checked is the file read.
    if (::fstat(file.get(), &status) != 0) {
        failFile(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        failNotRegular();
    }
    // Taken before the move: the order of arguments in one call is unspecified, and the move could
    // come first.
    const int fd = file.get();
    return ReadableFile(std::move(file), fd);
}

ReadableFile ReadableFile::standardInput() {
    return ReadableFile(FileDescriptor(), STDIN_FILENO);
}

std::size_t ReadableFile::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            failFile(errno);
        }
    }
}

}  // namespace kyvadlo
