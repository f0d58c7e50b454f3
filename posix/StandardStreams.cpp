#include "posix/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

namespace kyvadlo {

void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0) {
            continue;
        }
        // The lowest free number, which is `fd` itself: the ones below are open.
        const int held = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (held >= 0 && held != fd) {
            ::close(held);
        }
    }
}

}  // namespace kyvadlo
