#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo {

// How the caller of a terminal query sorts the control sequences and strings
// that come back.
enum class ReplyPart {
    typed,       // none of the answer: a key the user typed meanwhile
    answer,      // one part of the answer
    lastAnswer,  // the part that ends the answer, and so the query
};

using ReplySorter = std::function<ReplyPart(std::string_view)>;

// What a terminal query collected.
struct TerminalAnswer {
    std::vector<std::string> parts;  // whole sequences, in the order they came
    bool ended = false;              // the last part came in time
};

// The bytes read while a query waits, sorted.
struct SortedReplies {
    std::vector<std::string> parts;  // the sequences `sort` called part of the answer
    bool ended = false;              // the last part was among them
    std::string typed;               // every other byte, in order: keys
    std::string held;                // an unfinished sequence at the end, for more bytes
    int staleLastParts = 0;          // last parts of earlier queries, dropped
};

// Takes the parts of an answer out of `bytes`; every other byte before them
// is typed. An unfinished sequence at the end is held for more bytes; after
// the last part everything is typed. The first `owedLastParts` last parts
// end earlier queries that gave up waiting for them (terminals answer in
// order): they are dropped, neither answer nor keys.
SortedReplies sortReplies(std::string_view bytes, const ReplySorter& sort, int owedLastParts = 0);

// Whether held bytes may be an answer still arriving: more than a lone ESC
// (the Esc key), opening a CSI or a control string, which keys are not.
bool mayBeAnswer(std::string_view held);

}  // namespace kyvadlo
