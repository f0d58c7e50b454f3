#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "console/TerminalReplies.h"

namespace kyvadlo {

class TerminalPort;
struct PortEvents;

// The console's questions to the terminal: each query written whole, its
// answer taken out of the input and the bytes typed meanwhile handed on as
// keys; and the answers of queries that gave up waiting (over a slow link),
// swallowed whenever they come and waited for before the end, so that none
// reaches the shell.
class TerminalQueries {
public:
    struct Hooks {
        // Takes in what a wait found (signals, a Ctrl-C, a resize); may throw.
        std::function<void(const PortEvents&)> serve;
        // Examines the break flag; throws at a Ctrl-C.
        std::function<void()> checkBreak;
        // Hands typed bytes to the key decoding.
        std::function<void(std::string_view)> typeIn;
    };

    TerminalQueries(TerminalPort& port, Hooks hooks) : port_(port), hooks_(std::move(hooks)) {}

    // As Console::queryTerminal.
    TerminalAnswer ask(std::string_view query, const ReplySorter& sort, int timeoutMs);
    // A whole sequence that the key decoding swallowed: the last part of an
    // owed answer settles it.
    void noteSwallowed(std::string_view sequence);
    // Waits for an owed answer for as long again as its query waited, and
    // swallows it. Keys typed meanwhile go with it.
    void awaitOwed();

private:
    TerminalPort& port_;
    Hooks hooks_;
    int owedLastParts_ = 0;       // of queries that gave up waiting, still to come
    ReplySorter owedSort_;        // of the latest of them
    std::int64_t owedUntil_ = 0;  // ms: no owed part is waited for after this
};

}  // namespace kyvadlo
