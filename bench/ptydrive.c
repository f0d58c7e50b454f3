/* ptydrive: runs a program on a fresh pseudo-terminal, types a dialogue
 * ahead and measures it.
 *
 *   ptydrive [-n RUNS] [-d DATA] [-k KEYS] -m MARK [-e END] [-o CAPTURE]
 *            [-t SECONDS] -- PROGRAM [ARG...]
 *
 * Each run starts PROGRAM as the leader of a new session whose controlling
 * terminal is a new 80 x 25 pseudo-terminal, in a fresh folder holding
 * Kyvadlo.Dat with DATA when -d is given. Once MARK (the first prompt) has
 * appeared on the screen (matched as markmatch.h tells), the whole of KEYS is
 * typed at once; then the driver reads everything the program writes until
 * it exits. With -e, a run that never drew END on the screen fails.
 *
 * One line per run on standard output, tab-separated:
 *   microseconds to MARK (-1 if never seen), microseconds to exit,
 *   peak resident memory in KiB (wait4's ru_maxrss), exit status
 *   (128 + signal for a killed program).
 * Times count from just before the fork, so they include the fork, the exec,
 * the dynamic loader and everything the program does before the mark.
 *
 * DATA and KEYS take the escapes \r \n \t \e \\ and \xHH. With -o the bytes
 * the program wrote to the terminal in the last run go to CAPTURE. The exit
 * status is 1 when a run timed out, never showed MARK or never drew END.
 *
 * The driver itself is linked statically and keeps no large buffers, because
 * a child's ru_maxrss also counts the copy of the driver it was forked from. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <utmp.h>

#include "markmatch.h"

enum { exitUsage = 2, exitFailed = 1 };

struct Options {
    long runs;
    const char* data; /* parameter file text, unescaped; NULL: no folder */
    size_t dataLength;
    const char* keys; /* typed once the mark is seen, unescaped */
    size_t keysLength;
    const char* mark;
    const char* end; /* must be on the screen by the exit; NULL: anything goes */
    const char* capturePath;
    double timeoutSeconds;
    char** argv; /* the program and its arguments */
};

struct Measure {
    long long promptMicros;
    long long exitMicros;
    long maxRssKib;
    int status;
    int timedOut;
};

/* What the program wrote in one run; grows as needed. */
struct Output {
    char* bytes;
    size_t length;
    size_t capacity;
};

static void die(const char* what) {
    perror(what);
    exit(exitFailed);
}

static long long nowMicros(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

static int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/* Decodes the escapes of `text` into a new buffer; its length in *length. */
static char* unescape(const char* text, size_t* length) {
    char* out = malloc(strlen(text) + 1);
    size_t n = 0;
    if (out == NULL) {
        die("malloc");
    }
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '\\' || p[1] == '\0') {
            out[n++] = *p;
            continue;
        }
        ++p;
        switch (*p) {
            case 'r':
                out[n++] = '\r';
                break;
            case 'n':
                out[n++] = '\n';
                break;
            case 't':
                out[n++] = '\t';
                break;
            case 'e':
                out[n++] = '\033';
                break;
            case 'x':
                if (hexValue(p[1]) >= 0 && hexValue(p[2]) >= 0) {
                    out[n++] = (char)(hexValue(p[1]) * 16 + hexValue(p[2]));
                    p += 2;
                } else {
                    out[n++] = 'x';
                }
                break;
            default:
                out[n++] = *p;
                break;
        }
    }
    out[n] = '\0';
    *length = n;
    return out;
}

static void usage(void) {
    fprintf(stderr,
            "usage: ptydrive [-n RUNS] [-d DATA] [-k KEYS] -m MARK [-e END] [-o CAPTURE] "
            "[-t SECONDS] -- PROGRAM [ARG...]\n");
    exit(exitUsage);
}

static struct Options parseOptions(int argc, char** argv) {
    struct Options o = {1, NULL, 0, "", 0, "", NULL, NULL, 30.0, NULL};
    int c;
    while ((c = getopt(argc, argv, "+n:d:k:m:e:o:t:")) != -1) {
        switch (c) {
            case 'n':
                o.runs = strtol(optarg, NULL, 10);
                break;
            case 'd':
                o.data = unescape(optarg, &o.dataLength);
                break;
            case 'k':
                o.keys = unescape(optarg, &o.keysLength);
                break;
            case 'm':
                o.mark = optarg;
                break;
            case 'e':
                o.end = optarg;
                break;
            case 'o':
                o.capturePath = optarg;
                break;
            case 't':
                o.timeoutSeconds = strtod(optarg, NULL);
                break;
            default:
                usage();
        }
    }
    if (optind >= argc || o.runs < 1 || o.mark[0] == '\0') {
        usage();
    }
    o.argv = argv + optind;
    /* The program runs in a fresh folder: a relative path must not depend on it. */
    if (strchr(o.argv[0], '/') != NULL) {
        char* absolute = realpath(o.argv[0], NULL);
        if (absolute == NULL) {
            die(o.argv[0]);
        }
        o.argv[0] = absolute;
    }
    return o;
}

static void append(struct Output* out, const char* bytes, size_t n) {
    if (out->length + n > out->capacity) {
        size_t capacity = out->capacity == 0 ? 65536 : out->capacity;
        while (capacity < out->length + n) {
            capacity *= 2;
        }
        out->bytes = realloc(out->bytes, capacity);
        if (out->bytes == NULL) {
            die("realloc");
        }
        out->capacity = capacity;
    }
    memcpy(out->bytes + out->length, bytes, n);
    out->length += n;
}

static void writeAll(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, bytes, n);
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            die("write to the terminal");
        }
        bytes += w;
        n -= (size_t)w;
    }
}

/* A fresh folder with the parameter file in it; the caller removes both. */
static void makeFolder(const struct Options* o, char* folder, size_t size) {
    const char* tmp = getenv("TMPDIR");
    snprintf(folder, size, "%s/ptydrive.XXXXXX", tmp != NULL && tmp[0] != '\0' ? tmp : "/tmp");
    if (mkdtemp(folder) == NULL) {
        die("mkdtemp");
    }
    char path[512];
    snprintf(path, sizeof path, "%s/Kyvadlo.Dat", folder);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        die(path);
    }
    writeAll(fd, o->data, o->dataLength);
    close(fd);
}

/* Removes the folder and whatever the run left in it (files only). */
static void removeFolder(const char* folder) {
    static const char* const leftovers[] = {"Kyvadlo.Dat", NULL};
    char path[512];
    for (const char* const* name = leftovers; *name != NULL; ++name) {
        snprintf(path, sizeof path, "%s/%s", folder, *name);
        unlink(path);
    }
    if (rmdir(folder) != 0) {
        fprintf(stderr, "ptydrive: %s left behind (%s)\n", folder, strerror(errno));
    }
}

static void startChild(const struct Options* o, const char* folder, int slave) {
    /* A session of its own, the terminal its controlling one and its
     * standard input, output and error, as in the tests' harness. */
    if (login_tty(slave) != 0) {
        _exit(126);
    }
    if (folder != NULL && chdir(folder) != 0) {
        _exit(126);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, NULL);
    execvp(o->argv[0], o->argv);
    _exit(127);
}

/* Reads what is left on the master once the program has gone. */
static void drain(int master, struct Output* out) {
    char buf[4096];
    struct pollfd p = {master, POLLIN, 0};
    while (poll(&p, 1, 50) > 0) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        append(out, buf, (size_t)n);
    }
}

static struct Measure runOnce(const struct Options* o, int childSignals, struct Output* out) {
    struct Measure m = {-1, -1, 0, -1, 0};
    char folderBuf[256];
    const char* folder = NULL;
    if (o->data != NULL) {
        makeFolder(o, folderBuf, sizeof folderBuf);
        folder = folderBuf;
    }

    int master = -1;
    int slave = -1;
    struct winsize size = {25, 80, 0, 0};
    if (openpty(&master, &slave, NULL, NULL, &size) != 0) {
        die("openpty");
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    out->length = 0;
    struct MarkMatcher matcher;
    startMatcher(&matcher, o->mark);
    long long start = nowMicros();
    pid_t pid = fork();
    if (pid < 0) {
        die("fork");
    }
    if (pid == 0) {
        close(master);
        close(childSignals);
        startChild(o, folder, slave);
    }
    close(slave); /* the child's alone, so that its end hangs the terminal up */

    long long deadline = start + (long long)(o->timeoutSeconds * 1e6);
    struct pollfd fds[2] = {{master, POLLIN, 0}, {childSignals, POLLIN, 0}};
    int masterOpen = 1;
    for (;;) {
        long long left = deadline - nowMicros();
        if (left <= 0) {
            kill(pid, SIGKILL);
            m.timedOut = 1;
        }
        int ready = m.timedOut ? 1 : poll(fds, 2, (int)(left / 1000) + 1);
        if (ready < 0 && errno != EINTR) {
            die("poll");
        }
        if (masterOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) {
                append(out, buf, (size_t)n);
                if (m.promptMicros < 0 && feedMatcher(&matcher, buf, (size_t)n) >= 0) {
                    m.promptMicros = nowMicros() - start;
                    writeAll(master, o->keys, o->keysLength);
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                /* EIO: no one holds the terminal any more; wait for the exit. */
                masterOpen = 0;
                fds[0].fd = -1;
            }
        }
        if (m.timedOut || (fds[1].revents & POLLIN) != 0) {
            struct signalfd_siginfo info;
            if (!m.timedOut && read(childSignals, &info, sizeof info) < 0 && errno != EAGAIN) {
                die("signalfd");
            }
            int status;
            struct rusage usage;
            pid_t done = wait4(pid, &status, m.timedOut ? 0 : WNOHANG, &usage);
            if (done == pid) {
                m.exitMicros = nowMicros() - start;
                m.maxRssKib = usage.ru_maxrss;
                m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
        }
    }
    drain(master, out);
    close(master);
    if (folder != NULL) {
        removeFolder(folder);
    }
    return m;
}

/* Whether the text appears anywhere in what the program drew. */
static int drew(const struct Output* out, const char* text) {
    struct MarkMatcher matcher;
    startMatcher(&matcher, text);
    return feedMatcher(&matcher, out->bytes, out->length) >= 0;
}

static void saveCapture(const char* path, const struct Output* out) {
    FILE* f = fopen(path, "wb");
    if (f == NULL || fwrite(out->bytes, 1, out->length, f) != out->length || fclose(f) != 0) {
        die(path);
    }
}

int main(int argc, char** argv) {
    struct Options o = parseOptions(argc, argv);
    if (getenv("TERM") == NULL) {
        setenv("TERM", "xterm", 1);
    }

    /* SIGCHLD through a descriptor, so one poll waits for output and exit. */
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, NULL);
    int childSignals = signalfd(-1, &child, SFD_NONBLOCK | SFD_CLOEXEC);
    if (childSignals < 0) {
        die("signalfd");
    }

    struct Output out = {NULL, 0, 0};
    int failed = 0;
    for (long i = 0; i < o.runs; ++i) {
        struct Measure m = runOnce(&o, childSignals, &out);
        if (m.timedOut) {
            fprintf(stderr, "ptydrive: %s timed out after %.0f s\n", o.argv[0], o.timeoutSeconds);
            failed = 1;
        } else if (m.promptMicros < 0) {
            fprintf(stderr, "ptydrive: %s never showed \"%s\"\n", o.argv[0], o.mark);
            failed = 1;
        } else if (o.end != NULL && !drew(&out, o.end)) {
            fprintf(stderr, "ptydrive: %s never showed \"%s\"\n", o.argv[0], o.end);
            failed = 1;
        }
        printf("%lld\t%lld\t%ld\t%d\n", m.promptMicros, m.exitMicros, m.maxRssKib, m.status);
        fflush(stdout);
        if (failed) {
            break;
        }
    }
    if (o.capturePath != NULL) {
        saveCapture(o.capturePath, &out);
    }
    free(out.bytes);
    return failed ? exitFailed : 0;
}
