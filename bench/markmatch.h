/* Finds a text in what a program draws on a terminal. Escape sequences,
 * control codes and blanks are left out on both sides, since a painter may
 * move the cursor over blanks instead of writing them. Output split anywhere
 * between reads is matched all the same. Shared by the driver and the floor. */
#ifndef KYVADLO_BENCH_MARKMATCH_H
#define KYVADLO_BENCH_MARKMATCH_H

#include <stddef.h>
#include <string.h>

enum EscapeState { inText, afterEsc, inCsi, inString, inStringAfterEsc, beforeCharset };

struct MarkMatcher {
    char mark[256]; /* the text without blanks */
    size_t length;
    char window[256]; /* the last visible characters, as many as the mark has */
    size_t filled;
    enum EscapeState state;
};

static inline void startMatcher(struct MarkMatcher* m, const char* mark) {
    memset(m, 0, sizeof *m);
    for (const char* p = mark; *p != '\0' && m->length < sizeof m->mark; ++p) {
        if (*p != ' ') {
            m->mark[m->length++] = *p;
        }
    }
}

static inline int seeVisible(struct MarkMatcher* m, char c) {
    if (m->length == 0) {
        return 0;
    }
    if (m->filled == m->length) {
        memmove(m->window, m->window + 1, m->length - 1);
        --m->filled;
    }
    m->window[m->filled++] = c;
    return m->filled == m->length && memcmp(m->window, m->mark, m->length) == 0;
}

static inline void seeByte(struct MarkMatcher* m, unsigned char c, int* found) {
    switch (m->state) {
        case inText:
            if (c == 0x1b) {
                m->state = afterEsc;
            } else if (c > ' ' && c != 0x7f) {
                *found = seeVisible(m, (char)c);
            }
            break;
        case afterEsc:
            if (c == '[') {
                m->state = inCsi;
            } else if (c == ']' || c == 'P' || c == '_' || c == '^') {
                m->state = inString;
            } else if (c == '(' || c == ')' || c == '*' || c == '+') {
                m->state = beforeCharset;
            } else {
                m->state = inText;
            }
            break;
        case inCsi:
            if (c >= 0x40 && c <= 0x7e) {
                m->state = inText;
            }
            break;
        case inString:
            if (c == 0x07) {
                m->state = inText;
            } else if (c == 0x1b) {
                m->state = inStringAfterEsc;
            }
            break;
        case inStringAfterEsc:
            m->state = c == '\\' ? inText : inString;
            break;
        case beforeCharset:
            m->state = inText;
            break;
    }
}

/* Feeds output bytes: the index just past the byte that completes the mark,
 * or -1 when it is not completed in them. */
static inline long feedMatcher(struct MarkMatcher* m, const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int found = 0;
        seeByte(m, (unsigned char)bytes[i], &found);
        if (found) {
            return (long)i + 1;
        }
    }
    return -1;
}

/* From `from`, the index past the escape sequences that follow directly: the
 * rest of the paint that put the mark on the screen (cursor, modes). */
static inline size_t pastEscapes(const char* bytes, size_t n, size_t from) {
    struct MarkMatcher m;
    startMatcher(&m, "");
    size_t end = from;
    for (size_t i = from; i < n; ++i) {
        int found = 0;
        if (m.state == inText && bytes[i] != 0x1b) {
            break;
        }
        seeByte(&m, (unsigned char)bytes[i], &found);
        if (m.state == inText) {
            end = i + 1;
        }
    }
    return end;
}

#endif
