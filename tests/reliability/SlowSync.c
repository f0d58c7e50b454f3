/* Preloaded into the program by the tests of an interrupted save: the
 * first fsync, that of the new parameter file, marks the file named by
 * KYVADLO_SYNC_MARK and then waits, so that a test can strike at a known
 * step of the save. A signal ends the wait; the real fsync follows. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int fsync(int fd) {
    static int calls = 0;
    const char* mark = getenv("KYVADLO_SYNC_MARK");
    if (mark != NULL && calls++ == 0) {
        const int made = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (made >= 0) {
            close(made);
        }
        struct timespec wait = {20, 0};
        nanosleep(&wait, NULL);
    }
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real(fd);
}
