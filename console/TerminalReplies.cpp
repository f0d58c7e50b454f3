/*
 * Sorts input in one pass and keeps no state between calls: the caller puts `held` in front of the
 * next bytes it reads, and takes staleLastParts off what it still owes.
 */
#include "console/TerminalReplies.h"

#include "console/ControlSequence.h"

namespace kyvadlo {

SortedReplies sortReplies(std::string_view bytes, const ReplySorter& sort, int owedLastParts) {
    SortedReplies sorted;
    std::size_t i = 0;
    while (i < bytes.size() && !sorted.ended) {
        if (bytes[i] != '\x1b') {
            sorted.typed += bytes[i++];
            continue;
        }
        const std::string_view rest = bytes.substr(i);
        const ControlSequence c = readControlSequence(rest);
        if (c.kind == ControlSequence::Kind::incomplete) {
            break;
        }
        const std::string_view sequence = rest.substr(0, c.length);
        i += c.length;
        if (c.kind == ControlSequence::Kind::complete) {
            const ReplyPart part = sort(sequence);
            // With owedLastParts 1 and two last parts in `bytes`, the first only raises
            // staleLastParts to 1; for the second 1 < 1 is false, so it ends the answer.
            if (part == ReplyPart::lastAnswer && sorted.staleLastParts < owedLastParts) {
                ++sorted.staleLastParts;
                continue;
            }
            if (part != ReplyPart::typed) {
                sorted.parts.emplace_back(sequence);
                sorted.ended = part == ReplyPart::lastAnswer;
                continue;
            }
        }
        sorted.typed += sequence;
    }
    if (sorted.ended) {
        sorted.typed += bytes.substr(i);
    } else {
        sorted.held = bytes.substr(i);
    }
    return sorted;
}

bool mayBeAnswer(std::string_view held) {
    if (held.size() < 2 || held[0] != '\x1b') {
        return false;
    }
    // The Linux console sends ESC [ [ A for F1, so a second '[' means a key; ESC [ alone may still
    // become either.
    const bool linuxFunctionKey = held.size() >= 3 && held[2] == '[';
    return (held[1] == '[' && !linuxFunctionKey) ||
           opensControlString(static_cast<unsigned char>(held[1]));
}

}  // namespace kyvadlo
