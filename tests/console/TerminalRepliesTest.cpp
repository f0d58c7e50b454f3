// Sorting what a terminal sends while a query waits: the answer's parts out,
// every other byte typed in its order, an unfinished sequence held.

#include "console/TerminalReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo {
namespace {

const std::string kittyOk = "\x1b_Gi=31;OK\x1b\\";
const std::string attributes = "\x1b[?62;4c";

// The kitty answer is a part, the device attributes the last one.
ReplyPart sortForTest(std::string_view s) {
    if (s.starts_with("\x1b_G")) {
        return ReplyPart::answer;
    }
    if (s.starts_with("\x1b[?") && s.ends_with("c")) {
        return ReplyPart::lastAnswer;
    }
    return ReplyPart::typed;
}

// In each case of the table, parts, typed and held together account for every byte of the input,
// and held is empty once the answer has ended.
struct SortCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> parts;
    bool ended;
    std::string typed;
    // The unfinished tail, which the caller puts in front of the next bytes it reads.
    std::string held;
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.what;
}

class SortReplies : public testing::TestWithParam<SortCase> {};

TEST_P(SortReplies, SplitsAnswerTypedBytesAndTheHeldTail) {
    const SortCase& c = GetParam();
    const SortedReplies sorted = sortReplies(c.bytes, sortForTest);
    EXPECT_EQ(sorted.parts, c.parts);
    EXPECT_EQ(sorted.ended, c.ended);
    EXPECT_EQ(sorted.typed, c.typed);
    EXPECT_EQ(sorted.held, c.held);
}

// Once the last part is seen, sorting stops: a further kitty answer is typed although the sorter
// would call it a part, and an open ESC [ is not held because nothing more is awaited. In the
// broken CSI case the carriage return cannot belong to the sequence, so what was read of it is
// typed, and sorting resumes in time to find the attributes behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortReplies,
    testing::Values(
        SortCase{"nothing", "", {}, false, "", ""},
        SortCase{"keys only", "ab\r", {}, false, "ab\r", ""},
        SortCase{"the whole answer", kittyOk + attributes, {kittyOk, attributes}, true, "", ""},
        SortCase{"keys around the parts",
                 "a" + kittyOk + "b" + attributes + "c",
                 {kittyOk, attributes},
                 true,
                 "abc",
                 ""},
        SortCase{"key sequences stay typed, whole",
                 "\x1b[6~" + kittyOk + "\x1bOP",
                 {kittyOk},
                 false,
                 "\x1b[6~\x1bOP",
                 ""},
        SortCase{"a report not asked for is typed", "\x1b[12;40R", {}, false, "\x1b[12;40R", ""},
        SortCase{"a lone ESC at the end is held", "x\x1b", {}, false, "x", "\x1b"},
        SortCase{
            "half an answer is held", kittyOk + "\x1b[?62;", {kittyOk}, false, "", "\x1b[?62;"},
        SortCase{"half a kitty answer is held", "n\x1b_Gi=3", {}, false, "n", "\x1b_Gi=3"},
        SortCase{"after the last part everything is typed, unfinished or not",
                 attributes + "q" + kittyOk + "\x1b[",
                 {attributes},
                 true,
                 "q" + kittyOk + "\x1b[",
                 ""},
        SortCase{"ESC before a plain byte is the Esc key", "\x1bx", {}, false, "\x1bx", ""},
        SortCase{"a broken CSI is typed, the byte that broke it after it",
                 "\x1b[12\r" + attributes,
                 {attributes},
                 true,
                 "\x1b[12\r",
                 ""}));

TEST(SortReplies, AnyCutOfTheBytesGivesTheSameWhole) {
    const std::string whole = "a" + kittyOk + "\x1b[5~" + "b" + attributes + "c";
    // Runs from 0 to the full size, so either piece may be empty.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        const SortedReplies first = sortReplies(whole.substr(0, cut), sortForTest);
        std::vector<std::string> parts = first.parts;
        std::string typed = first.typed;
        // True only for cuts at or behind the end of the attributes. The bytes left over then
        // belong to no answer and count as typed without being sorted.
        if (first.ended) {
            typed += whole.substr(cut);
        } else {
            // The held tail goes first, or a sequence split by the cut would be lost. Cut after
            // "a" and ESC, the first call types "a" and holds the ESC, which the second call needs
            // to recognise the kitty answer.
            const SortedReplies second = sortReplies(first.held + whole.substr(cut), sortForTest);
            parts.insert(parts.end(), second.parts.begin(), second.parts.end());
            typed += second.typed;
            EXPECT_TRUE(second.ended) << "cut at " << cut;
        }
        EXPECT_EQ(parts, (std::vector<std::string>{kittyOk, attributes})) << "cut at " << cut;
        EXPECT_EQ(typed, "a\x1b[5~bc") << "cut at " << cut;
    }
}

// Terminals answer in order: the last parts that earlier queries gave up
// waiting for come first, and belong to none of this answer.
TEST(SortReplies, LastPartsOwedByEarlierQueriesAreDropped) {
    const std::string late = "\x1b[?1c";
    // The last argument is the number of last parts still owed. The sorter takes ESC [ ? 1 c for a
    // last part too, so only this count keeps it from ending the answer at once.
    const SortedReplies one = sortReplies(late + kittyOk + "a" + attributes, sortForTest, 1);
    EXPECT_EQ(one.staleLastParts, 1);
    EXPECT_EQ(one.parts, (std::vector<std::string>{kittyOk, attributes}));
    EXPECT_TRUE(one.ended);
    EXPECT_EQ(one.typed, "a");

    // Two are owed and one arrives: it is counted as stale, the answer stays open, and the
    // difference of one is what remains owed.
    const SortedReplies stillOwed = sortReplies(late + "b", sortForTest, 2);
    EXPECT_EQ(stillOwed.staleLastParts, 1);
    EXPECT_FALSE(stillOwed.ended);
    EXPECT_TRUE(stillOwed.parts.empty());
    EXPECT_EQ(stillOwed.typed, "b");
}

// An ESC alone is not enough; the byte after it decides. A '[' qualifies unless a second '['
// follows, and so do openers of control strings such as '_' and 'P'.
TEST(SortReplies, OnlyAHeldCsiOrControlStringMayBeAnAnswer) {
    EXPECT_FALSE(mayBeAnswer(""));
    EXPECT_FALSE(mayBeAnswer("\x1b")) << "the Esc key";
    EXPECT_FALSE(mayBeAnswer("\x1bO")) << "a key of application mode";
    EXPECT_FALSE(mayBeAnswer("\x1b[[")) << "a function key of the Linux console";
    EXPECT_TRUE(mayBeAnswer("\x1b["));
    EXPECT_TRUE(mayBeAnswer("\x1b[?62;"));
    EXPECT_TRUE(mayBeAnswer("\x1b_Gi"));
    EXPECT_TRUE(mayBeAnswer("\x1bP1$r"));
}

}  // namespace
}  // namespace kyvadlo
