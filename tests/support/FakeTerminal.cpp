/*
 * Plays a written script to the console on a fake clock. The script methods append steps stamped
 * with scriptTime_, while wait() moves the separate clock_ towards them, picking the step with
 * next() and reporting it through deliver(). Steps stay in the list and are only marked done, by
 * deliver(), read() or discardInput(). After a hang-up, lost_ makes further waits and reads report
 * the loss.
 */
#include "tests/support/FakeTerminal.h"

#include <algorithm>

#include "console/Console.h"

namespace kyvadlo {

namespace {
constexpr int cellWidthPx = 10;
constexpr int cellHeightPx = 20;
}  // namespace

FakeTerminal::FakeTerminal(int columns, int rows)
    : size_{columns, rows}, geometry_{columns, rows, columns * cellWidthPx, rows * cellHeightPx} {}

FakeTerminal& FakeTerminal::type(std::string_view bytes) {
    steps_.push_back(Step{scriptTime_, Kind::bytes, std::string(bytes)});
    return *this;
}

FakeTerminal& FakeTerminal::idle(int ms) {
    // A negative time counts as 0, so step times never decrease along the script.
    scriptTime_ += std::max(ms, 0);
    return *this;
}

FakeTerminal& FakeTerminal::interrupt() {
    steps_.push_back(Step{scriptTime_, Kind::interrupt, {}});
    return *this;
}

FakeTerminal& FakeTerminal::terminate(int signal) {
    steps_.push_back(Step{scriptTime_, Kind::terminate, {}, signal});
    return *this;
}

FakeTerminal& FakeTerminal::resize() {
    steps_.push_back(Step{scriptTime_, Kind::resize, {}});
    return *this;
}

FakeTerminal& FakeTerminal::hangUp() {
    steps_.push_back(Step{scriptTime_, Kind::hangUp, {}});
    return *this;
}

std::string FakeTerminal::unreadInput() const {
    std::string unread;
    for (const Step& s : steps_) {
        if (s.kind == Kind::bytes && !s.done) {
            unread += s.bytes;
        }
    }
    return unread;
}

PortEvents FakeTerminal::wait(int timeoutMs, bool wantInput) {
    checkIdleLimit();
    if (lost_) {
        return PortEvents{.lost = true};
    }
    Step* s = next(wantInput);
    if (s == nullptr && timeoutMs < 0) {
        throw TerminalLost{};
    }
    // With the clock at 0, a step at 100 and a timeout of 50, the first wait returns empty at 50;
    // the second reaches 100 and delivers the step.
    if (s == nullptr || (timeoutMs >= 0 && s->at > clock_ + timeoutMs)) {
        clock_ += timeoutMs;
        return PortEvents{};
    }
    // A step may be overdue, and the clock must not run backwards for it.
    clock_ = std::max(clock_, s->at);
    return deliver(*s);
}

bool FakeTerminal::read(std::string& bytes) {
    if (lost_) {
        return false;
    }
    Step* s = next(true);
    // Bytes not yet due leave the result true with nothing appended; false means only that the
    // terminal is gone.
    if (s != nullptr && s->kind == Kind::bytes && s->at <= clock_) {
        bytes += s->bytes;
        s->done = true;
    }
    return true;
}

// Bytes typed before now are thrown away; those of later steps are typed
// after the discard and stay.
void FakeTerminal::discardInput() {
    ++discards_;
    for (Step& s : steps_) {
        if (s.kind == Kind::bytes && s.at <= clock_) {
            s.done = true;
        }
    }
}

FakeTerminal::Step* FakeTerminal::next(bool wantInput) {
    for (Step& s : steps_) {
        // Only the first open step counts: unread bytes hold back the events behind them.
        if (!s.done) {
            return wantInput || s.kind != Kind::bytes ? &s : nullptr;
        }
    }
    return nullptr;
}

// Typed bytes are only reported; read() takes them. Events are used up here.
PortEvents FakeTerminal::deliver(Step& s) {
    PortEvents e;
    switch (s.kind) {
        case Kind::bytes:
            e.inputReady = true;
            return e;
        case Kind::interrupt:
            e.interrupt = true;
            break;
        case Kind::terminate:
            e.terminateSignal = s.signal;
            break;
        case Kind::resize:
            e.resized = true;
            break;
        case Kind::hangUp:
            lost_ = true;
            e.lost = true;
            break;
    }
    s.done = true;
    return e;
}

void FakeTerminal::checkIdleLimit() const {
    // scriptTime_ includes a closing idle(), which therefore extends the limit.
    if (clock_ > scriptTime_ + idleLimitMs_) {
        throw TerminalLost{};
    }
}

}  // namespace kyvadlo
