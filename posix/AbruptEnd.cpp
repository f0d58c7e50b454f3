/*
 * Keeps one file name in static storage behind a flag, so a signal handler can unlink it without
 * allocating.
 */
#include "posix/AbruptEnd.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace kyvadlo {

namespace {

std::array<char, 4096> recordedName{};
// Read by a handler: 1 only while recordedName holds a whole name.
volatile sig_atomic_t nameRecorded = 0;

}  // namespace

void removeOnAbruptEnd(const char* path) {
    // Cleared first, so a handler interrupting the copy sees no half-written name; the fence keeps
    // the compiler from setting the flag early.
    nameRecorded = 0;
    const std::size_t length = std::strlen(path);
    if (length >= recordedName.size()) {
        return;
    }
    std::memcpy(recordedName.data(), path, length + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    nameRecorded = 1;
}

void forgetAbruptEndName() {
    nameRecorded = 0;
}

void cleanUpForAbruptEnd() {
    if (nameRecorded != 0) {
        ::unlink(recordedName.data());
        nameRecorded = 0;
    }
}

}  // namespace kyvadlo
