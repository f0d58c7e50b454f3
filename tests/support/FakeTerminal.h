#pragma once

// A terminal for in-process tests of anything that talks through the Console.
//
//   FakeTerminal term;                 // 80 x 25 (or FakeTerminal term(40, 10))
//   term.type("\x1b[6~Q");             // Page Down, then "Q"
//   term.type("ano\r");                // a typed line; Enter is "\r"
//   Console console(term);
//   showDerivationPage(console, 1);
//   EXPECT_EQ(console.screen().row(1), "1) Provedeme zanedbani:");
//
// The script. Each type() is what one read of the terminal hands out, so
// type("\x1b[6"); type("~") is a sequence split across two reads. Steps
// happen at the fake time where the script stands; idle(ms) moves that time
// on, so that a later step comes only after the console has waited that long
// (a lone ESC: type("\x1b"); idle(100); type("x")). interrupt() is a Ctrl-C,
// terminate() a SIGTERM (or the given signal), resize() a window change,
// hangUp() the terminal going away. Steps come strictly in script order: a
// Ctrl-C after typed bytes comes once the console has read those bytes.
//
// Time. Nothing sleeps: a timed wait moves the fake clock (nowMs()) on to the
// next step that ends it, or by its whole timeout.
//
// The end of the script, so that a test never hangs: when every step is used
// up and the console waits for input without a time limit (getKeyCode, line
// typing), the wait throws TerminalLost. Timed waits let fake time pass; once
// more than idleLimitMs (60 s unless set) of fake time has passed after the
// last step, any wait throws TerminalLost as well (a waitForKey that no key
// ends). main turns TerminalLost into status 129.
//
// Pixels. geometry() gives the size in characters with cells of 10 x 20
// pixels, unless setGeometry() says otherwise (a terminal that gives no
// pixels, or one whose window has grown).
//
// What the console did: output() holds every byte written (the painter's
// escape sequences included; the screen model itself is console.screen()),
// unreadInput() the typed bytes nobody read or discarded, discards() how
// often the typed input was thrown away (after a Ctrl-C).

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/TerminalPort.h"

namespace kyvadlo {

class FakeTerminal : public TerminalPort {
public:
    explicit FakeTerminal(int columns = 80, int rows = 25);

    // The script, in order; each returns *this so that steps can be chained.
    FakeTerminal& type(std::string_view bytes);
    FakeTerminal& idle(int ms);
    FakeTerminal& interrupt();
    FakeTerminal& terminate(int signal = SIGTERM);
    FakeTerminal& resize();
    FakeTerminal& hangUp();
    void setIdleLimitMs(std::int64_t ms) { idleLimitMs_ = ms; }
    void setGeometry(const TerminalGeometry& g) { geometry_ = g; }

    // What happened.
    const std::string& output() const { return output_; }
    void clearOutput() { output_.clear(); }
    std::string unreadInput() const;
    int discards() const { return discards_; }

    TerminalSize size() const override { return size_; }
    TerminalGeometry geometry() const override { return geometry_; }
    void write(std::string_view bytes) override { output_ += bytes; }
    PortEvents wait(int timeoutMs, bool wantInput) override;
    bool read(std::string& bytes) override;
    void discardInput() override;
    std::int64_t nowMs() override { return clock_; }

private:
    enum class Kind { bytes, interrupt, terminate, resize, hangUp };
    struct Step {
        std::int64_t at;  // fake ms when it happens
        Kind kind;
        std::string bytes;
        int signal = 0;
        bool done = false;  // delivered, read or discarded
    };

    // The next step in script order, if it may end this wait; nullptr when
    // none is left or typed bytes that this wait does not take come first.
    Step* next(bool wantInput);
    PortEvents deliver(Step& s);
    void checkIdleLimit() const;

    TerminalSize size_;
    TerminalGeometry geometry_;
    std::vector<Step> steps_;
    std::int64_t scriptTime_ = 0;  // where the script stands while it is written
    std::int64_t clock_ = 0;
    std::int64_t idleLimitMs_ = 60'000;
    bool lost_ = false;
    std::string output_;
    int discards_ = 0;
};

}  // namespace kyvadlo
