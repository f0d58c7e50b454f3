// Asking the terminal something while the user may be typing: the answer is
// taken out of the input, every typed byte stays a key in its order, and an
// answer that comes too late is never taken for keys.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/KeyDecoder.h"
#include "console/Screen.h"
#include "tests/support/FakeTerminal.h"
#include "text/NumberText.h"

namespace kyvadlo {
namespace {

const std::string kittyOk = "\x1b_Gi=31;OK\x1b\\";
const std::string attributes = "\x1b[?62;4c";
// Two requests in one: a kitty graphics query, then the device attributes request. Terminals
// answer in order, so the attributes mark the end even where the graphics query gets no reply.
const std::string query = "\x1b_Gi=31,a=q;AAAA\x1b\\\x1b[c";
// Measured on the fake terminal's own clock, which the tests compare with nowMs().
constexpr int timeoutMs = 200;

// Empties the decoder. An extended key adds two numbers, its code and then its scan code, so Page
// Down (ESC [ 6 ~) shows as 0, 81.
std::vector<int> codesOf(KeyDecoder& d) {
    std::vector<int> codes;
    while (d.hasKey()) {
        const Key k = d.pop();
        codes.push_back(k.code);
        if (k.extended()) {
            codes.push_back(k.scan);
        }
    }
    return codes;
}

// --- The key decoder and control strings -----------------------------------

struct StringCase {
    const char* what;
    std::string bytes;
    std::vector<int> codes;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by it instead of
// dumping the bytes of the struct.
void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.what;
}

class ControlStrings : public testing::TestWithParam<StringCase> {};

TEST_P(ControlStrings, VanishWholeAndLeaveTheKeysAroundThem) {
    KeyDecoder d;
    d.feed(GetParam().bytes);
    // Settles whatever is still held at the end of the bytes: ESC P with nothing after becomes the
    // keys 27 and 'P', while a reply with a body that was cut short yields no key.
    d.expire();
    EXPECT_EQ(codesOf(d), GetParam().codes);
}

// An ESC inside a string need not be its terminator: in the case cut by a key sequence, ESC [ 6 ~
// ends the unfinished string and still counts as Page Down. In the last case the byte 0x7f both
// ends its string and comes out as key 8.
INSTANTIATE_TEST_SUITE_P(
    Replies, ControlStrings,
    testing::Values(
        StringCase{"kitty graphics answer (APC)", "a" + kittyOk + "b", {'a', 'b'}},
        StringCase{"kitty error answer", "\x1b_Gi=31;ENOENT:no such image\x1b\\x", {'x'}},
        StringCase{"status report (DCS)", "\x1bP1$r0m\x1b\\x", {'x'}},
        StringCase{"colour report (OSC) ended by BEL", "\x1b]11;rgb:0000/0000/0000\ax", {'x'}},
        StringCase{"colour report (OSC) ended by ST", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\x", {'x'}},
        StringCase{"privacy message (PM)", "\x1b^secret\x1b\\x", {'x'}},
        StringCase{"a string cut by a key sequence", "\x1b_Gi=31\x1b[6~", {0, 81}},
        StringCase{"a reply cut short at the end", "x\x1b_Gi=31;O", {'x'}},
        StringCase{"Alt-P: ESC P with nothing after", "\x1bP", {27, 'P'}},
        StringCase{"Alt-_: ESC _ with nothing after", "\x1b_", {27, '_'}},
        // A string that no answer opened, pasted or typed: a control byte
        // ends it, and that byte and all after it are keys.
        StringCase{"a stray OSC before Enter", "0\x1b]\r1", {'0', 13, '1'}},
        StringCase{"stray strings of every kind, each before Enter",
                   "\x1bP1\r\x1b_G\r\x1bX\r\x1b^x\r\x1b]0;t\r",
                   {13, 13, 13, 13, 13}},
        StringCase{"a stray string before Backspace and Tab", "\x1b_a\x7f\x1bPb\t", {8, 9}}));

TEST(ControlStrings, SplitAcrossReadsStillVanish) {
    const std::string whole = "a" + kittyOk + "\x1bP1$r0m\x1b\\" + "b";
    // Both reads get at least one byte. There is no expire() between them, so a cut just after an
    // ESC must keep that ESC as the start of a sequence and not hand it out as a key.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        KeyDecoder d;
        d.feed(whole.substr(0, cut));
        d.feed(whole.substr(cut));
        EXPECT_FALSE(d.holdsPartial()) << "cut at " << cut;
        EXPECT_EQ(codesOf(d), (std::vector<int>{'a', 'b'})) << "cut at " << cut;
    }
}

TEST(ControlStrings, AnEndlessStringIsNotHeldForever) {
    KeyDecoder d;
    // The string has no terminator, so only a limit on the length held can make the decoder let go
    // of it.
    d.feed("\x1b_G" + std::string(5000, 'A'));
    EXPECT_FALSE(d.holdsPartial());
}

// Typed at a prompt: a stray string holds back neither the Enter pasted with
// it nor, after a pause, the Enter typed later.
TEST(ControlStrings, AStrayStringLetsTheLineEnd) {
    for (const bool pause : {false, true}) {
        FakeTerminal term;
        if (pause) {
            term.type("0.01\x1b]0;ti").idle(100).type("\r");
        } else {
            term.type("0.01\x1b]\r");
        }
        Console console(term);
        EXPECT_DOUBLE_EQ(readReal(console.input()).value(), 0.01) << "pause " << pause;
        // The echo is checked besides the value: no byte of the stray string may show up on the
        // line.
        EXPECT_EQ(console.screen().row(1), "0.01") << "pause " << pause;
    }
}

// --- Console::queryTerminal --------------------------------------------------

ReplyPart sortForTest(std::string_view s) {
    // The verdict lastAnswer lets a query stop before its timeout. Device attributes must match at
    // both ends, since other private sequences also start with ESC [ ? and have to fall through to
    // typed.
    if (s.starts_with("\x1b_G")) {
        return ReplyPart::answer;
    }
    if (s.starts_with("\x1b[?") && s.ends_with("c")) {
        return ReplyPart::lastAnswer;
    }
    return ReplyPart::typed;
}

TerminalAnswer ask(Console& console) {
    return console.queryTerminal(query, sortForTest, timeoutMs);
}

// Takes only keys that are already waiting, so it never blocks. An extended key comes out of
// getKeyCode() in two calls, 0 and then the scan code.
std::vector<int> keyCodes(Console& console) {
    std::vector<int> codes;
    while (console.isKeyWaiting()) {
        codes.push_back(console.getKeyCode());
    }
    return codes;
}

struct QueryCase {
    const char* what;
    std::vector<std::string> reads;  // what each read of the terminal hands out
    std::vector<std::string> parts;
    std::vector<int> keys;  // typed meanwhile, in order
};

void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.what;
}

class TerminalQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(TerminalQuery, KeepsTheAnswerAndQueuesTheTypedBytesInOrder) {
    FakeTerminal term;
    for (const std::string& r : GetParam().reads) {
        term.type(r);
    }
    Console console(term);
    const TerminalAnswer answer = ask(console);
    EXPECT_EQ(term.output(), query) << "the query in one piece";
    EXPECT_TRUE(answer.ended);
    EXPECT_EQ(answer.parts, GetParam().parts);
    // All reads are ready at time 0, so any wait after the last part would move the clock.
    EXPECT_EQ(term.nowMs(), 0) << "the last part ends the wait";
    EXPECT_EQ(keyCodes(console), GetParam().keys);
}

// In the case with keys all around, ESC [ 6 ~ gives 0, 81 and ESC O P gives 0, 59; the 'd' behind
// the last part is still queued. In the Esc case the second ESC shows that the first was a key by
// itself. The cursor report is neither a part nor a key: it goes to the key decoding, which drops
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalQuery,
    testing::Values(
        QueryCase{"the answer alone", {kittyOk + attributes}, {kittyOk, attributes}, {}},
        QueryCase{"only the last part", {attributes}, {attributes}, {}},
        QueryCase{"split across reads",
                  {"\x1b_Gi=3", "1;OK\x1b", "\\\x1b[?6", "2;4", "c"},
                  {kittyOk, attributes},
                  {}},
        QueryCase{"keys before, between and after",
                  {"ab\x1b[6~" + kittyOk + "c\x1bOP" + attributes + "d"},
                  {kittyOk, attributes},
                  {'a', 'b', 0, 81, 'c', 0, 59, 'd'}},
        QueryCase{"keys and answer in separate reads",
                  {"n", kittyOk, "\r", attributes, "1"},
                  {kittyOk, attributes},
                  {'n', 13, '1'}},
        QueryCase{"the Esc key before the answer", {"\x1b", attributes}, {attributes}, {27}},
        QueryCase{"replies it was not asked for are keys' business",
                  {"\x1b[12;40R" + attributes},
                  {attributes},
                  {}}));

TEST(TerminalQuery, ATerminalThatAnswersNothingCostsOneTimeout) {
    FakeTerminal term;
    term.type("x");
    Console console(term);
    const TerminalAnswer answer = ask(console);
    EXPECT_FALSE(answer.ended);
    EXPECT_TRUE(answer.parts.empty());
    // The typed 'x' neither ends the wait nor starts it anew.
    EXPECT_EQ(term.nowMs(), timeoutMs);
    EXPECT_EQ(keyCodes(console), std::vector<int>{'x'});
}

TEST(TerminalQuery, AnAnswerWithoutItsLastPartWaitsTheWholeTime) {
    FakeTerminal term;
    term.type(kittyOk);
    Console console(term);
    const TerminalAnswer answer = ask(console);
    // The parts that did come are still returned, so a caller must look at ended to know whether
    // the answer is complete.
    EXPECT_FALSE(answer.ended);
    EXPECT_EQ(answer.parts, std::vector<std::string>{kittyOk});
    EXPECT_EQ(term.nowMs(), timeoutMs);
}

// The terminal answers after the query gave up: its bytes reach the key
// decoding, which must take none of them for keys.
TEST(TerminalQuery, AnAnswerThatComesLateIsNeverTakenForKeys) {
    FakeTerminal term;
    // The query gives up at 200 ms, the answer arrives at 300 in three reads and the 'y' at 310.
    // The attributes are split so that the decoding has to hold a half sequence between reads.
    term.idle(timeoutMs + 100).type(kittyOk).type("\x1b[?6").type("2;4c").idle(10).type("y");
    Console console(term);
    EXPECT_FALSE(ask(console).ended);
    EXPECT_EQ(console.getKeyCode(), 'y');
}

// Over a slow link the answer comes after the query gave up. It must not be
// left for the shell after the end, nor end a later query.
TEST(TerminalQuery, ALateAnswerIsSwallowedBeforeTheEnd) {
    FakeTerminal term;
    term.idle(timeoutMs + 100).type(kittyOk + attributes);
    Console console(term);
    EXPECT_FALSE(ask(console).ended);
    // Closing waits for the last part that the query is still owed and stops as soon as it
    // arrives, at 300 ms.
    console.close();
    EXPECT_EQ(term.unreadInput(), "");
    EXPECT_EQ(term.nowMs(), timeoutMs + 100) << "and no longer";
}

TEST(TerminalQuery, ALateAnswerIsWaitedForOnlyAsLongAgain) {
    FakeTerminal term;
    // The answer would come at 600 ms. The query gives up at 200 and close() at 400, so the bytes
    // stay unread.
    term.idle(3 * timeoutMs).type(attributes);
    Console console(term);
    EXPECT_FALSE(ask(console).ended);
    console.close();
    EXPECT_EQ(term.nowMs(), 2 * timeoutMs);
    EXPECT_EQ(term.unreadInput(), attributes) << "beyond that, it is not ours to wait for";
}

TEST(TerminalQuery, ALateAnswerThatCameMeanwhileIsNotWaitedForAgain) {
    FakeTerminal term;
    term.idle(timeoutMs + 50).type(attributes).type("x");
    Console console(term);
    EXPECT_FALSE(ask(console).ended);
    // Waiting for this key reads the attributes at 250 ms on the way to the 'x'. That settles the
    // debt, and close() has nothing left to wait for.
    EXPECT_EQ(console.getKeyCode(), 'x');
    const std::int64_t before = term.nowMs();
    console.close();
    EXPECT_EQ(term.nowMs(), before);
}

TEST(TerminalQuery, ALateAnswerDoesNotEndTheNextQuery) {
    const std::string first = "\x1b[?1c";
    const std::string second = "\x1b[?2c";
    FakeTerminal term;
    // The first query gives up at 200 ms, and its attributes arrive at 250, during the second one.
    // They are counted as owed and dropped; otherwise they would end the second query with no
    // parts of its own and leave its real answer behind.
    term.idle(timeoutMs + 50).type(first).type(kittyOk + second);
    Console console(term);
    EXPECT_FALSE(ask(console).ended);
    const TerminalAnswer answer = ask(console);
    EXPECT_TRUE(answer.ended);
    EXPECT_EQ(answer.parts, (std::vector<std::string>{kittyOk, second}));
}

TEST(TerminalQuery, ABreakSwallowsALateAnswerToo) {
    FakeTerminal term;
    term.idle(timeoutMs + 10).interrupt().idle(100).type(attributes);
    Console console(term);
    EXPECT_FALSE(ask(console).ended);
    // The break comes at 210 ms and the answer at 310: the exception reaches the caller only after
    // the owed answer has been read.
    EXPECT_THROW(console.getKeyCode(), BreakExit);
    EXPECT_EQ(term.unreadInput(), "");
}

TEST(TerminalQuery, AnAnswerUnderWayAtTheTimeoutGetsOneMoreSpell) {
    FakeTerminal term;
    // At 200 ms the held bytes ESC [ ? 6 2 ; can still become an answer, so the wait goes on; the
    // rest arrives at 300 and ends it there.
    term.type("\x1b[?62;").idle(timeoutMs + 100).type("4c").type("z");
    Console console(term);
    const TerminalAnswer answer = ask(console);
    EXPECT_TRUE(answer.ended);
    EXPECT_EQ(answer.parts, std::vector<std::string>{attributes});
    EXPECT_EQ(term.nowMs(), timeoutMs + 100);
    EXPECT_EQ(console.getKeyCode(), 'z');
}

TEST(TerminalQuery, ALoneEscAtTheTimeoutIsTheEscKeyAndGetsNoMoreTime) {
    FakeTerminal term;
    term.type("\x1b");
    Console console(term);
    EXPECT_FALSE(ask(console).ended);
    // An ESC by itself gets no second spell, unlike a begun CSI, or pressing Esc would double the
    // wait.
    EXPECT_EQ(term.nowMs(), timeoutMs);
    EXPECT_EQ(console.getKeyCode(), 27);
}

TEST(TerminalQuery, CtrlCBreaksAsItDoesWhileTyping) {
    FakeTerminal term;
    term.type("a").idle(50).interrupt();
    Console console(term);
    EXPECT_THROW(ask(console), BreakExit);
    // The 'a' was queued but not echoed, so the row holds the break's own mark alone.
    EXPECT_EQ(console.screen().row(1), "^C");
    EXPECT_FALSE(console.isKeyWaiting()) << "the queued keys are discarded";
}

TEST(TerminalQuery, AWindowChangeMeanwhileRedrawsTheConsole) {
    FakeTerminal term;
    Console console(term);
    console.writeLine("text");
    console.paint();
    // Drops the first paint, so that "text" found below can only come from the redraw.
    term.clearOutput();
    term.resize().type(attributes);
    EXPECT_TRUE(ask(console).ended);
    EXPECT_NE(term.output().find("\x1b[2J"), std::string::npos) << "drawn afresh";
    EXPECT_NE(term.output().find("text"), std::string::npos);
}

}  // namespace
}  // namespace kyvadlo
