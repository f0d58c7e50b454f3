// System calls that Emscripten's C library declares but does not provide.

#include <fcntl.h>

#include <cerrno>

// The browser's file system keeps files in memory and reserves no room
// ahead: saving then goes on as on a file system without reservations.
extern "C" int fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}
