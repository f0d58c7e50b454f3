/*
 * Feeds raw terminal input to a key decoder and compares the keys it queues with the expected
 * codes. The tables, grouped by kind of input and by terminal, go through one helper that feeds
 * the bytes, expires what is still held and drains the queue into a flat list of codes. The tests
 * after them drive the decoder by hand, because they look at its state between calls: input split
 * over two feeds, a lone ESC before and after expiry, an overlong sequence, and clearing. Each
 * case builds its own decoder, so no held bytes pass from one to the next.
 */
#include "console/ControlSequence.h"
#include "console/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo {
namespace {

// The codes getKeyCode would give: an extended key as 0 and its scan code.
std::vector<int> codesOf(KeyDecoder& d) {
    std::vector<int> codes;
    while (d.hasKey()) {
        const Key k = d.pop();
        codes.push_back(k.code);
        // An extended key adds two numbers to the list, so Up appears as 0, 72 and a plain Q as 81
        // alone.
        if (k.extended()) {
            codes.push_back(k.scan);
        }
    }
    return codes;
}

std::vector<int> decodeWhole(std::string_view bytes) {
    KeyDecoder d;
    d.feed(bytes);
    // The input ends here, so a held tail has to be settled before draining; without this a lone
    // ESC would give no code at all.
    d.expire();
    return codesOf(d);
}

struct KeyCase {
    const char* family;
    std::string bytes;
    std::vector<int> codes;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.family << ": ";
    // The bytes are taken as unsigned so that 0xc3 prints as \xc3; as a signed char it would be
    // negative and widen to ffffffc3. The switch back to std::dec keeps later numbers on the same
    // stream decimal.
    for (unsigned char b : c.bytes) {
        if (b == 0x1b) {
            *os << "ESC";
        } else if (b < 32 || b >= 127) {
            *os << "\\x" << std::hex << static_cast<int>(b) << std::dec;
        } else {
            *os << b;
        }
    }
}

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, DecodesToTheExpectedCodes) {
    EXPECT_EQ(decodeWhole(GetParam().bytes), GetParam().codes);
}

// A well-formed character gives one code: c3 a9 becomes 0xe9, while those beyond Latin-1 give a
// single '?' each, whether they take 2, 3 or 4 bytes. Malformed bytes give nothing, and a letter
// that cuts a character short is kept, as the c after c3 shows. The literals are split there
// because a hex escape would take the following b or c as another digit. Ctrl-@ needs an explicit
// length, since its NUL would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyTable,
    testing::Values(
        KeyCase{"plain", "Q", {81}}, KeyCase{"plain", "I", {73}},
        KeyCase{"plain", "a 1", {'a', ' ', '1'}}, KeyCase{"Enter", "\r", {13}},
        KeyCase{"Backspace as DEL", "\x7f", {8}}, KeyCase{"Backspace as ^H", "\b", {8}},
        KeyCase{"Ctrl-Z", "\x1a", {26}}, KeyCase{"Ctrl-backslash", "\x1c", {28}},
        KeyCase{"Ctrl-@", std::string("\0", 1), {0, 3}},
        KeyCase{"UTF-8 Latin-1", "\xc3\xa9\xc2\xa0\xc3\xbf", {0xe9, 0xa0, 0xff}},
        KeyCase{"UTF-8 C1 control", "\xc2\x85", {'?'}},
        KeyCase{"UTF-8 beyond Latin-1", "\xc4\x8d\xe2\x82\xac\xf0\x9f\x98\x80", {'?', '?', '?'}},
        KeyCase{"malformed UTF-8",
                "a\x80\xff"
                "b\xc3"
                "c\xe0\x80\x80",
                {'a', 'b', 'c'}},
        KeyCase{"UTF-8 surrogate", "\xed\xa0\x80x", {'x'}}));

// Modifiers are read but not reported: ESC [ 1;5 A gives the same 0, 72 as ESC [ A. The numbers
// before ~ do not run in step with the scan codes: 21 gives 68, but 23 gives 133.
INSTANTIATE_TEST_SUITE_P(
    Xterm, KeyTable,
    testing::Values(KeyCase{"xterm", "\x1b[A", {0, 72}}, KeyCase{"xterm", "\x1b[B", {0, 80}},
                    KeyCase{"xterm", "\x1b[C", {0, 77}}, KeyCase{"xterm", "\x1b[D", {0, 75}},
                    KeyCase{"xterm", "\x1b[H", {0, 71}}, KeyCase{"xterm", "\x1b[F", {0, 79}},
                    KeyCase{"xterm", "\x1b[2~", {0, 82}}, KeyCase{"xterm", "\x1b[3~", {0, 83}},
                    KeyCase{"xterm", "\x1b[5~", {0, 73}}, KeyCase{"xterm", "\x1b[6~", {0, 81}},
                    KeyCase{"xterm", "\x1bOP", {0, 59}}, KeyCase{"xterm", "\x1bOS", {0, 62}},
                    KeyCase{"xterm", "\x1b[15~", {0, 63}}, KeyCase{"xterm", "\x1b[17~", {0, 64}},
                    KeyCase{"xterm", "\x1b[21~", {0, 68}}, KeyCase{"xterm", "\x1b[23~", {0, 133}},
                    KeyCase{"xterm", "\x1b[24~", {0, 134}},
                    KeyCase{"xterm application cursor", "\x1bOA", {0, 72}},
                    KeyCase{"xterm application cursor", "\x1bOH", {0, 71}},
                    KeyCase{"xterm Ctrl", "\x1b[1;5A", {0, 72}},
                    KeyCase{"xterm Ctrl", "\x1b[5;5~", {0, 73}},
                    KeyCase{"xterm Shift", "\x1b[1;2P", {0, 59}},
                    KeyCase{"xterm Ctrl-Alt", "\x1b[24;7~", {0, 134}},
                    KeyCase{"old xterm", "\x1b[11~", {0, 59}},
                    KeyCase{"old xterm Shift", "\x1bO2Q", {0, 60}}));

INSTANTIATE_TEST_SUITE_P(Vte, KeyTable,
                         testing::Values(KeyCase{"VTE", "\x1b[H", {0, 71}},
                                         KeyCase{"VTE", "\x1b[F", {0, 79}},
                                         KeyCase{"VTE", "\x1bOQ", {0, 60}},
                                         KeyCase{"VTE", "\x1bOR", {0, 61}},
                                         KeyCase{"VTE Ctrl", "\x1b[1;5H", {0, 71}},
                                         KeyCase{"VTE Shift", "\x1b[6;2~", {0, 81}}));

// The decoder is not told which terminal is sending, so different spellings of a key must meet in
// one table: 1~ and 7~ both give 71, 4~ and 8~ both give 79.
INSTANTIATE_TEST_SUITE_P(
    TmuxAndScreen, KeyTable,
    testing::Values(KeyCase{"tmux", "\x1b[1~", {0, 71}}, KeyCase{"tmux", "\x1b[4~", {0, 79}},
                    KeyCase{"screen", "\x1bOB", {0, 80}}, KeyCase{"screen", "\x1bOD", {0, 75}},
                    KeyCase{"rxvt", "\x1b[7~", {0, 71}}, KeyCase{"rxvt", "\x1b[8~", {0, 79}}));

INSTANTIATE_TEST_SUITE_P(
    LinuxConsole, KeyTable,
    testing::Values(KeyCase{"linux", "\x1b[[A", {0, 59}}, KeyCase{"linux", "\x1b[[E", {0, 63}},
                    KeyCase{"linux", "\x1b[1~", {0, 71}}, KeyCase{"linux", "\x1b[4~", {0, 79}},
                    KeyCase{"linux", "\x1b[6~", {0, 81}}, KeyCase{"linux", "\x1b[19~", {0, 66}}));

// Replies and sequences the table does not know vanish whole; what follows
// them still comes through.
INSTANTIATE_TEST_SUITE_P(Swallowed, KeyTable,
                         testing::Values(KeyCase{"device attributes reply", "\x1b[?1;2cx", {'x'}},
                                         KeyCase{"cursor position report", "\x1b[12;40Rx", {'x'}},
                                         KeyCase{"secondary attributes", "\x1b[>0;276;0cx", {'x'}},
                                         KeyCase{"unknown CSI", "\x1b[99~\x1b[Ex", {'x'}},
                                         KeyCase{"unknown with intermediate", "\x1b[2 qx", {'x'}},
                                         KeyCase{"unknown SS3", "\x1bOMx", {'x'}},
                                         KeyCase{"keypad 5 of the Linux console", "\x1b[Gx", {'x'}},
                                         KeyCase{"Linux console beyond F5", "\x1b[[Zx", {'x'}},
                                         KeyCase{"broken by a control byte", "\x1b[1\r", {13}}));

// These rows rest on the expiry in decodeWhole. A held ESC, alone or with only [ after it, comes
// out as typed keys, but once parameters have followed, as in ESC [ 5 ; the whole tail is dropped.
INSTANTIATE_TEST_SUITE_P(Escape, KeyTable,
                         testing::Values(KeyCase{"lone ESC", "\x1b", {27}},
                                         KeyCase{"ESC then a letter", "\x1bx", {27, 'x'}},
                                         KeyCase{"ESC ESC", "\x1b\x1b", {27, 27}},
                                         KeyCase{
                                             "ESC then a key sequence", "\x1b\x1b[6~", {27, 0, 81}},
                                         KeyCase{"ESC [ with nothing after", "\x1b[", {27, '['}},
                                         KeyCase{"incomplete sequence at the end", "\x1b[5;", {}}));

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheirRest) {
    const std::string whole =
        "a\x1b[6~\x1bOP\x1b[[B\xc3\xa9"
        "b";
    // The cuts run from 1 to size - 1, so neither part is empty. Cut 2 leaves a lone ESC held, and
    // cut 13 falls between c3 and a9. There is no call to expire, since the second feed alone must
    // complete whatever the first one left.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        KeyDecoder d;
        d.feed(whole.substr(0, cut));
        d.feed(whole.substr(cut));
        EXPECT_FALSE(d.holdsPartial()) << "cut at " << cut;
        EXPECT_EQ(codesOf(d), (std::vector<int>{'a', 0, 81, 0, 59, 0, 60, 0xe9, 'b'}))
            << "cut at " << cut;
    }
}

TEST(KeyDecoder, HoldsAnIncompleteSequenceUntilItExpires) {
    KeyDecoder d;
    d.feed("\x1b");
    EXPECT_FALSE(d.hasKey());
    EXPECT_TRUE(d.holdsPartial());
    d.expire();
    EXPECT_FALSE(d.holdsPartial());
    EXPECT_EQ(codesOf(d), std::vector<int>{27});
}

// The 2 opening bytes and longestCsi + 8 digits pass the limit with no final byte in sight. The
// run is discarded: holding it would mean waiting on, and its digits must not turn into keys.
TEST(KeyDecoder, DoesNotHoldAnEndlessRunOfParameterBytes) {
    KeyDecoder d;
    d.feed("\x1b[" + std::string(longestCsi + 8, '1'));
    EXPECT_FALSE(d.holdsPartial());
    EXPECT_FALSE(d.hasKey());
}

TEST(KeyDecoder, ClearForgetsKeysAndHeldBytes) {
    KeyDecoder d;
    d.feed("ab\x1b[");
    d.clear();
    EXPECT_FALSE(d.hasKey());
    EXPECT_FALSE(d.holdsPartial());
    // If ESC [ had survived the clear, these two bytes would complete it and give 0, 81 instead of
    // two plain characters.
    d.feed("6~");
    EXPECT_EQ(codesOf(d), (std::vector<int>{'6', '~'}));
}

}  // namespace
}  // namespace kyvadlo
