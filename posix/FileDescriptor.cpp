#include "posix/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace kyvadlo {

void FileDescriptor::reset(int fd) {
    const int old = std::exchange(fd_, fd);
    if (old >= 0) {
        ::close(old);
    }
}

bool FileDescriptor::close() {
    const int fd = release();
    if (fd < 0) {
        return true;
    }
    // Retrying after EINTR could close a descriptor another thread just got.
    return ::close(fd) == 0 || errno == EINTR;
}

}  // namespace kyvadlo
