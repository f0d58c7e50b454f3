// The one control-sequence reader: how far each shape reaches, and its
// fields, as the key decoder and the terminal probe take them.

#include "console/ControlSequence.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kyvadlo {
namespace {

using Kind = ControlSequence::Kind;
using Shape = ControlSequence::Shape;

// Checks how the reader takes one control sequence off the front of a byte string. A table pairs
// input bytes with the expected kind of result and the number of bytes it covers, and one
// parameterised test runs over its rows. The field tests after it read whole sequences and compare
// the pieces they are split into, and the last one turns a parameter string into numbers.
struct ExtentCase {
    const char* what;
    std::string bytes;
    Kind kind;
    std::size_t length;
};

void PrintTo(const ExtentCase& c, std::ostream* os) {
    *os << c.what;
}

class Extent : public testing::TestWithParam<ExtentCase> {};

TEST_P(Extent, ReachesAsFarAsTheSequence) {
    const ControlSequence c = readControlSequence(GetParam().bytes);
    EXPECT_EQ(c.kind, GetParam().kind);
    EXPECT_EQ(c.length, GetParam().length);
}

// A length counts only the bytes that belong to the sequence: ESC [ 6 ~ followed by x gives 4 and
// leaves the x. Incomplete rows expect 0, and broken ones stop before the byte that cut them, so a
// CR or a new ESC is left to be read next. At the limit, 2 opening bytes, longestCsi - 3 digits
// and the m make exactly longestCsi; with one digit more the m falls outside.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Extent,
    testing::Values(
        ExtentCase{"a lone ESC", "\x1b", Kind::incomplete, 0},
        ExtentCase{"ESC and a letter", "\x1bx", Kind::notASequence, 1},
        ExtentCase{"CSI, more after it", "\x1b[6~x", Kind::complete, 4},
        ExtentCase{"CSI under way", "\x1b[?62;", Kind::incomplete, 0},
        ExtentCase{"CSI cut by a control byte", "\x1b[12\rx", Kind::broken, 4},
        ExtentCase{"xterm's device attributes, as it comes",
                   "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28cx", Kind::complete, 35},
        ExtentCase{"CSI as long as may be", "\x1b[" + std::string(longestCsi - 3, '1') + "m",
                   Kind::complete, longestCsi},
        ExtentCase{"CSI too long to wait for", "\x1b[" + std::string(longestCsi + 8, '1'),
                   Kind::broken, longestCsi + 10},
        ExtentCase{"CSI whose final comes too late",
                   "\x1b[" + std::string(longestCsi - 2, '1') + "m", Kind::broken, longestCsi},
        ExtentCase{"SS3", "\x1bOPx", Kind::complete, 3},
        ExtentCase{"SS3 under way", "\x1bO", Kind::incomplete, 0},
        ExtentCase{"Linux console function key", "\x1b[[Ax", Kind::complete, 4},
        ExtentCase{"Linux console function key under way", "\x1b[[", Kind::incomplete, 0},
        ExtentCase{"APC to ST", "\x1b_Gi=31;OK\x1b\\x", Kind::complete, 12},
        ExtentCase{"OSC to BEL", "\x1b]11;rgb:0/0/0\ax", Kind::complete, 15},
        ExtentCase{"DCS does not end at BEL, which breaks it", "\x1bP1\a", Kind::broken, 3},
        ExtentCase{"a string cut by Enter", "\x1b]0.5\r", Kind::broken, 5},
        ExtentCase{"a string cut by DEL", "\x1b_G\x7f", Kind::broken, 3},
        ExtentCase{"a string cut by another sequence", "\x1b_Gi\x1b[A", Kind::broken, 4},
        ExtentCase{"a string whose ST is under way", "\x1b_Gi\x1b", Kind::incomplete, 0},
        ExtentCase{"a string too long to wait for", "\x1b_" + std::string(5000, 'A'), Kind::broken,
                   longestControlString}));

TEST(ControlSequenceFields, CsiGivesParametersIntermediatesAndFinal) {
    const ControlSequence c = readControlSequence("\x1b[?2;0;640;480S");
    ASSERT_EQ(c.kind, Kind::complete);
    EXPECT_EQ(c.shape, Shape::csi);
    EXPECT_EQ(c.parameters, "?2;0;640;480");
    EXPECT_EQ(c.intermediates, "");
    EXPECT_EQ(c.final, 'S');

    // The space before q is an intermediate byte, so it must not end up in the parameters, which
    // stay "2".
    const ControlSequence withIntermediate = readControlSequence("\x1b[2 q");
    EXPECT_EQ(withIntermediate.parameters, "2");
    EXPECT_EQ(withIntermediate.intermediates, " ");
    EXPECT_EQ(withIntermediate.final, 'q');

    EXPECT_EQ(readControlSequence("\x1bO1;5P").shape, Shape::ss3);
    EXPECT_EQ(readControlSequence("\x1b[[A").shape, Shape::linuxFunctionKey);
}

TEST(ControlSequenceFields, ControlStringGivesItsIntroducerAndBody) {
    const ControlSequence apc = readControlSequence("\x1b_Gi=31;OK\x1b\\");
    EXPECT_EQ(apc.shape, Shape::controlString);
    EXPECT_EQ(apc.introducer, '_');
    EXPECT_EQ(apc.body, "Gi=31;OK");
    EXPECT_EQ(readControlSequence("\x1b]11;x\a").body, "11;x");
}

// Positions carry meaning, so an item that is empty, not a number or too large for an int becomes
// nullopt instead of being dropped: 4 stays third in "?62;;4;x;99999999999". An empty string still
// counts as one empty item, and a missing marker reads as 0.
TEST(ControlSequenceFields, NumericParametersKeepEmptyAndBadItemsInPlace) {
    const CsiParameters p = numericParameters("?62;;4;x;99999999999");
    EXPECT_EQ(p.marker, '?');
    EXPECT_EQ(p.values,
              (std::vector<std::optional<int>>{62, std::nullopt, 4, std::nullopt, std::nullopt}));
    EXPECT_EQ(numericParameters("").values, std::vector<std::optional<int>>{std::nullopt});
    EXPECT_EQ(numericParameters("4;2000000000;7").marker, 0);
}

}  // namespace
}  // namespace kyvadlo
