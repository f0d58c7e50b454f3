#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kyvadlo {

struct TerminalSize {
    int columns;  // characters
    int rows;     // lines
};

// The size taken when the terminal does not say its own.
inline constexpr TerminalSize fallbackTerminalSize{80, 25};
// The most the console and the pictures take of a larger terminal: a window
// may report any size up to 65535 x 65535, which no screen shows and whose
// screen model alone would take gigabytes.
inline constexpr TerminalSize largestTerminalSize{2048, 2048};

// The terminal's size as it is at the moment, in characters and in pixels.
struct TerminalGeometry {
    int columns = 0;   // characters
    int rows = 0;      // lines
    int widthPx = 0;   // pixels of the text area; 0 when the terminal does not say
    int heightPx = 0;  // pixels of the text area; 0 when the terminal does not say

    friend bool operator==(const TerminalGeometry&, const TerminalGeometry&) = default;
};

// What a wait on the terminal found; several may come together.
struct PortEvents {
    bool inputReady = false;    // typed bytes can be read without blocking
    bool interrupt = false;     // Ctrl-C was pressed (SIGINT)
    int terminateSignal = 0;    // SIGTERM or SIGHUP came: its number, else 0
    bool resized = false;       // the window changed its size (SIGWINCH)
    bool lost = false;          // the terminal hung up or failed
    bool outputFailed = false;  // a stream output refused a write (full, closed), no hang-up

    bool any() const {
        return inputReady || interrupt || terminateSignal != 0 || resized || lost || outputFailed;
    }
};

// The terminal under the console: the real one, or a fake in tests. It moves
// bytes and reports events; all meaning (keys, painting, the break) is the
// console's.
class TerminalPort {
public:
    virtual ~TerminalPort() = default;

    // The size found at start-up; fallbackTerminalSize when the terminal does
    // not say.
    virtual TerminalSize size() const = 0;
    // The size now, for pictures drawn on the terminal: a window may have
    // changed since start-up. Without a better source, the start-up size and
    // no pixels.
    virtual TerminalGeometry geometry() const {
        const TerminalSize s = size();
        return TerminalGeometry{s.columns, s.rows, 0, 0};
    }
    // Sends bytes to the terminal. Never throws: a failure shows up as `lost`
    // at the next wait.
    virtual void write(std::string_view bytes) = 0;
    // Waits at most `timeoutMs` (negative: without limit) until an event
    // comes or, when `wantInput`, until typed bytes are ready; returns at
    // once when something is there already. Without `wantInput` typed bytes
    // stay where they are and do not end the wait. Nothing found: time is up.
    virtual PortEvents wait(int timeoutMs, bool wantInput) = 0;
    // Appends the typed bytes that are ready, without blocking (none may be
    // ready); false when the terminal has gone (end of file or an error).
    virtual bool read(std::string& bytes) = 0;
    // Throws away the typed bytes that have not been read yet.
    virtual void discardInput() = 0;
    // A clock for pauses: milliseconds, never going back.
    virtual std::int64_t nowMs() = 0;

    // For the dialogue as a stream of lines: whether the typed lines come
    // from a terminal (a wait for a key then reads one line), and whether
    // that terminal shows each typed line with its line end where the output
    // goes (else the console ends a prompt's line itself).
    virtual bool inputIsTerminal() const { return true; }
    virtual bool echoesTypedLines() const { return true; }
};

}  // namespace kyvadlo
