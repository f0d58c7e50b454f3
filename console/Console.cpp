#include "console/Console.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/KeyDecoder.h"
#include "console/LineInput.h"
#include "console/LineStream.h"
#include "console/Painter.h"
#include "console/Screen.h"
#include "console/TerminalPort.h"
#include "console/TerminalQueries.h"

namespace kyvadlo {

namespace {

// After a lone ESC this long without a further byte, it is the Esc key.
constexpr int escapeTimeoutMs = 25;
constexpr std::uint16_t keyPollMs = 50;
constexpr unsigned char enterCode = 13;

TerminalSize usableSize(TerminalSize s) {
    if (s.columns < 1 || s.rows < 1) {
        return fallbackTerminalSize;
    }
    return TerminalSize{std::min(s.columns, largestTerminalSize.columns),
                        std::min(s.rows, largestTerminalSize.rows)};
}

}  // namespace

struct Console::Impl {
    Impl(TerminalPort& p, ConsoleMode mode)
        : port(p),
          screen(usableSize(p.size()).columns, usableSize(p.size()).rows),
          input([this] { return getKeyCode(); }, screen) {
        if (mode == ConsoleMode::lines) {
            lines = std::make_unique<LineStream>(p, [this](const PortEvents& e) {
                serve(e);
                checkBreak();
            });
        }
        // A late answer to a query that gave up comes as a swallowed sequence.
        decoder.watchSwallowed(
            [this](std::string_view sequence) { queries.noteSwallowed(sequence); });
    }

    void paint() {
        if (lines) {
            return;
        }
        const std::string bytes = painter.update(screen);
        if (!bytes.empty()) {
            port.write(bytes);
        }
    }

    // Takes in what a wait found. A Ctrl-C only sets the break flag; the
    // callers decide where it is examined.
    void serve(const PortEvents& e) {
        if (e.lost) {
            throw TerminalLost{};
        }
        if (e.outputFailed) {
            throw OutputFailed{};
        }
        if (e.terminateSignal != 0) {
            throw SignalExit{e.terminateSignal};
        }
        if (e.interrupt) {
            breakFlag = true;
        }
        if (e.resized) {
            const TerminalGeometry now = port.geometry();
            painter.resize(now.columns, now.rows);
        }
    }

    // The examination after a console write: signals that came meanwhile,
    // without blocking, then the break flag.
    void checkAfterWrite() {
        serve(port.wait(0, false));
        checkBreak();
    }

    void checkBreak() {
        if (!breakFlag) {
            return;
        }
        breakFlag = false;
        queries.awaitOwed();
        decoder.clear();
        pendingScan.reset();
        port.discardInput();
        if (lines) {
            lines->endOpenLine();
        } else {
            screen.write("^C\r\n");
            paint();
        }
        throw BreakExit{};
    }

    // Waits until the decoder has a key; the break flag is examined while
    // waiting.
    void waitForDecodedKey() {
        while (!decoder.hasKey()) {
            paint();
            const bool partial = decoder.holdsPartial();
            const int timeout =
                partial ? static_cast<int>(std::max<std::int64_t>(partialUntil - port.nowMs(), 0))
                        : -1;
            const PortEvents e = port.wait(timeout, true);
            serve(e);
            if (e.resized) {
                paint();
            }
            checkBreak();
            if (e.inputReady) {
                std::string bytes;
                if (!port.read(bytes)) {
                    throw TerminalLost{};
                }
                decoder.feed(bytes);
                partialUntil = port.nowMs() + escapeTimeoutMs;
            } else if (partial && port.nowMs() >= partialUntil) {
                decoder.expire();
            }
        }
    }

    unsigned char getKeyCode() {
        checkBreak();
        if (lines) {
            const std::string line = lines->readLine();
            return line.empty() ? enterCode : static_cast<unsigned char>(line.front());
        }
        if (pendingScan) {
            const unsigned char scan = *pendingScan;
            pendingScan.reset();
            return scan;
        }
        waitForDecodedKey();
        const Key k = decoder.pop();
        if (k.extended()) {
            pendingScan = k.scan;
        }
        return k.code;
    }

    bool isKeyWaiting() {
        if (lines) {
            if (breakFlag) {
                return true;
            }
            if (!port.inputIsTerminal()) {
                serve(port.wait(0, false));
                return breakFlag;
            }
            return lines->takeReadyLine() || breakFlag;
        }
        if (breakFlag || pendingScan || decoder.hasKey() || decoder.holdsPartial()) {
            return true;
        }
        const PortEvents e = port.wait(0, true);
        serve(e);
        return e.inputReady || breakFlag;
    }

    void pauseMs(std::uint16_t ms) {
        if (ms == 0) {
            return;
        }
        paint();
        const std::int64_t deadline = port.nowMs() + ms;
        for (std::int64_t now = port.nowMs(); now < deadline; now = port.nowMs()) {
            const PortEvents e = port.wait(static_cast<int>(deadline - now), false);
            serve(e);
            if (e.resized) {
                paint();
            }
        }
    }

    TerminalAnswer queryTerminal(std::string_view query, const ReplySorter& sort, int timeoutMs) {
        checkBreak();
        if (lines) {
            return {};  // a stream of lines asks the terminal nothing
        }
        return queries.ask(query, sort, timeoutMs);
    }

    void typeIn(std::string_view typed) {
        if (!typed.empty()) {
            decoder.feed(typed);
            partialUntil = port.nowMs() + escapeTimeoutMs;
        }
    }

    TerminalPort& port;
    Screen screen;
    Painter painter;
    KeyDecoder decoder;
    std::optional<unsigned char> pendingScan;  // of an extended key whose 0 was given
    std::int64_t partialUntil = 0;             // ms: held bytes of a sequence are final then
    bool breakFlag = false;
    TerminalQueries queries{port,
                            {[this](const PortEvents& e) {
                                 serve(e);
                                 if (e.resized) {
                                     paint();
                                 }
                             },
                             [this] { checkBreak(); }, [this](std::string_view b) { typeIn(b); }}};
    LineInput input;
    std::unique_ptr<LineStream> lines;  // in lines mode only
};

Console::Console(TerminalPort& port, ConsoleMode mode)
    : impl_(std::make_unique<Impl>(port, mode)) {}

bool Console::streamsLines() const {
    return impl_->lines != nullptr;
}

Console::~Console() = default;

void Console::clearScreen() {
    impl_->screen.clear();
    if (impl_->lines) {
        impl_->lines->endOpenLine();
        impl_->lines->write("\n");
    }
    impl_->checkAfterWrite();
}

void Console::writePrompt(std::string_view text) {
    impl_->screen.write(text);
    if (impl_->lines) {
        impl_->lines->write(text);
    }
    impl_->checkAfterWrite();
}

void Console::writeLine(std::string_view text) {
    impl_->screen.write(text);
    impl_->screen.write("\r\n");
    if (impl_->lines) {
        impl_->lines->write(std::string(text) + "\n");
    }
    impl_->checkAfterWrite();
}

unsigned char Console::getKeyCode() {
    return impl_->getKeyCode();
}

bool Console::isKeyWaiting() {
    return impl_->isKeyWaiting();
}

void Console::pauseMs(std::uint16_t ms) {
    impl_->pauseMs(ms);
}

// A Ctrl-C ends the wait like a key; the flag stays for the next check.
void Console::waitForKey() {
    if (impl_->lines) {
        if (impl_->port.inputIsTerminal()) {
            try {
                impl_->lines->readLine();
            } catch (const InputEnded&) {
                // The end of the input ends the wait like a line.
            }
        }
        return;
    }
    do {
        impl_->pauseMs(keyPollMs);
    } while (!impl_->isKeyWaiting());
}

CharSource& Console::input() {
    if (impl_->lines) {
        return *impl_->lines;
    }
    return impl_->input;
}

TerminalAnswer Console::queryTerminal(std::string_view query, const ReplySorter& sort,
                                      int timeoutMs) {
    return impl_->queryTerminal(query, sort, timeoutMs);
}

void Console::paint() {
    impl_->paint();
}

void Console::repaintAll() {
    impl_->painter.invalidate();
}

// An answer still owed first, so that it does not reach the shell; then the
// signals that came meanwhile, so that the final paint follows a resize.
void Console::close() {
    impl_->queries.awaitOwed();
    impl_->serve(impl_->port.wait(0, false));
    impl_->paint();
    impl_->checkBreak();
    if (impl_->lines) {
        impl_->lines->endOpenLine();
    }
}

const Screen& Console::screen() const {
    return impl_->screen;
}

TerminalPort& Console::port() {
    return impl_->port;
}

}  // namespace kyvadlo
