#include "console/TerminalQueries.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/Console.h"
#include "console/TerminalPort.h"

namespace kyvadlo {

TerminalAnswer TerminalQueries::ask(std::string_view query, const ReplySorter& sort,
                                    int timeoutMs) {
    port_.write(query);
    TerminalAnswer answer;
    std::string unsorted;  // read, and not yet known to be answer or keys
    std::int64_t deadline = port_.nowMs() + std::max(timeoutMs, 0);
    bool extended = false;
    for (;;) {
        SortedReplies sorted = sortReplies(unsorted, sort, owedLastParts_);
        owedLastParts_ -= sorted.staleLastParts;
        for (std::string& part : sorted.parts) {
            answer.parts.push_back(std::move(part));
        }
        answer.ended = sorted.ended;
        hooks_.typeIn(sorted.typed);
        unsorted = std::move(sorted.held);
        const std::int64_t now = port_.nowMs();
        if (answer.ended) {
            break;
        }
        if (now >= deadline) {
            // An answer still arriving gets one more spell, so that its tail
            // is not taken for keys.
            if (extended || !mayBeAnswer(unsorted)) {
                break;
            }
            extended = true;
            deadline = now + std::max(timeoutMs, 0);
            continue;
        }
        const PortEvents e = port_.wait(static_cast<int>(deadline - now), true);
        hooks_.serve(e);
        hooks_.checkBreak();
        if (e.inputReady && !port_.read(unsorted)) {
            throw TerminalLost{};
        }
    }
    // An unfinished sequence left at the end was typed, or is an answer cut
    // short: the key decoding tells which.
    hooks_.typeIn(unsorted);
    if (!answer.ended) {
        ++owedLastParts_;
        owedSort_ = sort;
        owedUntil_ = port_.nowMs() + std::max(timeoutMs, 0);
    }
    return answer;
}

void TerminalQueries::noteSwallowed(std::string_view sequence) {
    if (owedLastParts_ > 0 && owedSort_(sequence) == ReplyPart::lastAnswer) {
        --owedLastParts_;
    }
}

void TerminalQueries::awaitOwed() {
    while (owedLastParts_ > 0) {
        const std::int64_t now = port_.nowMs();
        if (now >= owedUntil_) {
            return;
        }
        const PortEvents e = port_.wait(static_cast<int>(owedUntil_ - now), true);
        hooks_.serve(e);
        if (e.inputReady) {
            std::string bytes;
            if (!port_.read(bytes)) {
                throw TerminalLost{};
            }
            hooks_.typeIn(bytes);
        }
    }
}

}  // namespace kyvadlo
