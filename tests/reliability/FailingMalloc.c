/* Preloaded into the program by the test of running out of memory: every
 * request of KYVADLO_FAIL_ALLOCATIONS_FROM bytes or more fails as it would
 * with the memory exhausted; smaller ones are served as usual. */
#define _GNU_SOURCE
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* p, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static int refused(size_t size) {
    static size_t limit = 0;
    if (limit == 0) {
        const char* v = getenv("KYVADLO_FAIL_ALLOCATIONS_FROM");
        limit = v != NULL ? (size_t)strtoull(v, NULL, 10) : SIZE_MAX;
    }
    if (size >= limit) {
        errno = ENOMEM;
        return 1;
    }
    return 0;
}

void* malloc(size_t size) {
    return refused(size) ? NULL : __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    return count != 0 && refused(count * size) ? NULL : __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    return refused(size) ? NULL : __libc_realloc(p, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    return refused(size) ? NULL : __libc_memalign(alignment, size);
}

void* memalign(size_t alignment, size_t size) {
    return refused(size) ? NULL : __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (refused(size)) {
        return ENOMEM;
    }
    void* p = __libc_memalign(alignment, size);
    if (p == NULL) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
