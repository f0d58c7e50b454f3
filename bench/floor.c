/* floor: the least a terminal dialogue has to do, to hold kyvadlo against.
 *
 *   floor CAPTURE MARK LINES [PAUSE_MS]
 *
 * Opens /dev/tty and switches it to raw mode, writes the bytes of CAPTURE
 * (what kyvadlo wrote to its terminal in the same scripted run) up to the
 * first MARK as drawn (markmatch.h) and the escape sequences right behind it,
 * reads LINES typed lines (up to LINES carriage returns), writes the rest of
 * CAPTURE, pauses PAUSE_MS milliseconds once and looks for a waiting key (as
 * the final wait for a key does), restores the terminal and exits with
 * status 0.
 *
 * The capture is read before the terminal is touched: a few microseconds,
 * about what kyvadlo spends reading its parameter file. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "markmatch.h"

static char capture[1 << 20];

static void writeAll(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, bytes, n);
        if (w <= 0) {
            exit(1);
        }
        bytes += w;
        n -= (size_t)w;
    }
}

static size_t readCapture(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        perror(path);
        exit(1);
    }
    size_t n = 0;
    ssize_t r;
    while ((r = read(fd, capture + n, sizeof capture - n)) > 0) {
        n += (size_t)r;
    }
    close(fd);
    return n;
}

/* Waits until `lines` carriage returns have been typed. */
static void readLines(int tty, long lines) {
    char buf[256];
    while (lines > 0) {
        ssize_t n = read(tty, buf, sizeof buf);
        if (n <= 0) {
            exit(1);
        }
        for (ssize_t i = 0; i < n; ++i) {
            lines -= buf[i] == '\r';
        }
    }
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: floor CAPTURE MARK LINES [PAUSE_MS]\n");
        return 2;
    }
    size_t length = readCapture(argv[1]);
    const char* mark = argv[2];
    long lines = strtol(argv[3], NULL, 10);
    long pauseMs = argc > 4 ? strtol(argv[4], NULL, 10) : 0;

    /* The first paint: up to the mark and the escape sequences right behind it. */
    struct MarkMatcher matcher;
    startMatcher(&matcher, mark);
    long markEnd = feedMatcher(&matcher, capture, length);
    size_t head = markEnd >= 0 ? pastEscapes(capture, length, (size_t)markEnd) : length;

    int tty = open("/dev/tty", O_RDWR);
    if (tty < 0) {
        perror("/dev/tty");
        return 1;
    }
    struct termios saved;
    struct termios raw;
    tcgetattr(tty, &saved);
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(tty, TCSANOW, &raw);

    writeAll(tty, capture, head);
    readLines(tty, lines);
    writeAll(tty, capture + head, length - head);
    if (pauseMs > 0) {
        struct timespec pause = {pauseMs / 1000, (pauseMs % 1000) * 1000000L};
        nanosleep(&pause, NULL);
        struct pollfd key = {tty, POLLIN, 0};
        poll(&key, 1, 0);
    }

    tcsetattr(tty, TCSADRAIN, &saved);
    close(tty);
    return 0;
}
