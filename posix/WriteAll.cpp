/*
 * Writes a whole buffer through a system call that may take less than it is given. Both public
 * functions share one loop and differ in the call they hand it.
 */
#include "posix/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace kyvadlo {

namespace {

// `writeSome(rest, done)` writes from `rest` as write(2) does.
template <typename WriteSome>
WriteOutcome writeEach(std::string_view bytes, WriteSome writeSome) {
    WriteOutcome outcome;
    while (outcome.written < bytes.size()) {
        // The count done so far shifts both the buffer and the file offset: if 4 of 10 bytes went
        // out, the next pwrite gets the remaining 6 at `offset` + 4.
        const ssize_t n = writeSome(bytes.substr(outcome.written), outcome.written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            outcome.error = errno;
            return outcome;
        }
        if (n == 0) {
            return outcome;
        }
        outcome.written += static_cast<std::size_t>(n);
    }
    return outcome;
}

}  // namespace

WriteOutcome writeAll(int fd, std::string_view bytes) {
    return writeEach(bytes, [fd](std::string_view rest, std::size_t) {
        return ::write(fd, rest.data(), rest.size());
    });
}

WriteOutcome writeAllAt(int fd, std::string_view bytes, off_t offset) {
    return writeEach(bytes, [fd, offset](std::string_view rest, std::size_t done) {
        return ::pwrite(fd, rest.data(), rest.size(), offset + static_cast<off_t>(done));
    });
}

}  // namespace kyvadlo
