/*
 * Carries bytes and events between the console and the page's JavaScript. Output is copied out of
 * the WebAssembly heap, input goes through a local buffer onto the end of the caller's string, and
 * waits come back as bits that become PortEvents. The C++ side keeps no state between calls.
 */
#include "web/PageTerminal.h"

#include <emscripten.h>

#include <array>

namespace kyvadlo {

namespace {

// What the page's wait reports, as bits.
constexpr int inputBit = 1;
constexpr int interruptBit = 2;

// clang-format off
EM_JS(void, pageWrite, (const char* data, int size), {
    Module.page.write(HEAPU8.slice(data, data + size));
});

EM_JS(int, pagePoll, (int wantInput), {
    return Module.page.poll(wantInput !== 0);
});

// Asyncify suspends the C++ stack until the promise settles, so the browser can handle key events
// meanwhile.
EM_ASYNC_JS(int, pageWait, (int timeoutMs, int wantInput), {
    return await Module.page.wait(timeoutMs, wantInput !== 0);
});

EM_JS(int, pageRead, (char* buffer, int capacity), {
    const bytes = Module.page.take(capacity);
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

EM_JS(void, pageDiscard, (), {
    Module.page.discard();
});
// clang-format on

}  // namespace

void PageTerminal::write(std::string_view bytes) {
    if (!bytes.empty()) {
        pageWrite(bytes.data(), static_cast<int>(bytes.size()));
    }
}

PortEvents PageTerminal::wait(int timeoutMs, bool wantInput) {
    // A wait of no time needs no return to the browser.
    const int found =
        timeoutMs == 0 ? pagePoll(wantInput ? 1 : 0) : pageWait(timeoutMs, wantInput ? 1 : 0);
    PortEvents events;
    // With wantInput false, a result of 3 yields only the interrupt.
    events.inputReady = wantInput && (found & inputBit) != 0;
    events.interrupt = (found & interruptBit) != 0;
    return events;
}

bool PageTerminal::read(std::string& bytes) {
    std::array<char, 4096> buffer;
    // Each call asks for at most 4096 bytes; a count of zero appends nothing and still returns
    // true.
    const int n = pageRead(buffer.data(), static_cast<int>(buffer.size()));
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

void PageTerminal::discardInput() {
    pageDiscard();
}

std::int64_t PageTerminal::nowMs() {
    return static_cast<std::int64_t>(emscripten_get_now());
}

}  // namespace kyvadlo
