/*
 * Runs a Console on a scripted terminal and checks the key codes it returns, the lines typed into
 * its buffer, what it paints and how its waits end. A test queues input, idle time, interrupts or
 * a hang-up on a FakeTerminal, then calls the Console and looks at the result, the screen and the
 * input left over. Time is the fake's own clock, so waits can be checked to the millisecond. Where
 * the painted bytes matter, an Emulator replays them and the test reads rows instead of escape
 * sequences. Breaks, signals and a lost terminal arrive as exceptions, and the last tests check
 * the fake's own behaviour when its script runs out.
 */
#include "console/Console.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <string>
#include <vector>

#include "console/Screen.h"
#include "tests/support/Emulator.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/ProgramTexts.h"

namespace kyvadlo {
namespace {

// Everything in the input buffer up to and including the next line end.
std::string readLine(Console& console) {
    std::string line;
    for (;;) {
        // peek leaves the character in the buffer and has a new line typed when the buffer is
        // empty; take then moves on. Without the take, the loop would read the same character
        // forever.
        const unsigned char c = *console.input().peek();
        console.input().take();
        line += static_cast<char>(c);
        // Only the line feed ends the loop, so the result holds the carriage return and line feed
        // too. A script without an Enter leaves through the exception from peek.
        if (c == 10) {
            return line;
        }
    }
}

// count is the number of codes, not of keys: an extended key such as Page Down uses up two of
// them.
std::vector<int> keyCodes(Console& console, int count) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) {
        codes.push_back(console.getKeyCode());
    }
    return codes;
}

TEST(ConsoleKeys, PageDownGivesZeroThenItsScanCodeAndQGivesTheSameCodeAtOnce) {
    FakeTerminal term;
    // ESC[6~ is Page Down and gives 0, 81; the letter Q is 81 as well. ESC[5~ is Page Up and gives
    // 0, 73, the code of the letter I. Only the zero in front tells key and letter apart.
    term.type("\x1b[6~Q\x1b[5~I");
    Console console(term);
    EXPECT_EQ(keyCodes(console, 6), (std::vector<int>{0, 81, 81, 0, 73, 73}));
}

TEST(ConsoleKeys, ASequenceSplitAcrossReadsIsOneKey) {
    FakeTerminal term;
    // Each type call is a step of its own, so the sequence arrives in three pieces.
    term.type("\x1b[").type("6").type("~");
    Console console(term);
    EXPECT_EQ(keyCodes(console, 2), (std::vector<int>{0, 81}));
}

TEST(ConsoleKeys, ALoneEscIsTheEscKeyOnceNoByteFollowsInTime) {
    FakeTerminal term;
    // The idle 100 ms outlast the wait for the rest of a sequence, so the bytes that follow count
    // as three ordinary keys.
    term.type("\x1b").idle(100).type("[6~");
    Console console(term);
    EXPECT_EQ(keyCodes(console, 4), (std::vector<int>{27, '[', '6', '~'}));
    // The clock already holds the script's 100 ms, which leaves less than 25 ms for waits of the
    // console's own.
    EXPECT_LT(term.nowMs(), 100 + 25) << "the ESC came after its short wait";
}

TEST(ConsoleKeys, AWindowChangeRedrawsTheWholePicture) {
    FakeTerminal term;
    term.type("a").idle(10).resize().type("x");
    Console console(term);
    console.writePrompt(programText(DialogueText::menuTitle));
    EXPECT_EQ(keyCodes(console, 2), (std::vector<int>{'a', 'x'}));
    Emulator e(80, 25);
    const std::string& out = term.output();
    // The first clearing belongs to the first painting; the search starts one character behind it
    // to find the one that the window change causes.
    const auto second = out.find("\x1b[2J", out.find("\x1b[2J") + 1);
    ASSERT_NE(second, std::string::npos);
    // ESC[0m is 4 bytes and ESC[H is 3, so the redraw starts 7 bytes before the clearing. The
    // emulator starts empty and sees nothing older, so the title can only come from the redraw.
    e.feed(out.substr(second - 7));  // from the second ESC[0m ESC[H ESC[2J
    EXPECT_EQ(e.row(1), programText(DialogueText::menuTitle));
}

// A port that notes what the terminal showed each time the console waited.
class WatchedTerminal : public FakeTerminal {
public:
    PortEvents wait(int timeoutMs, bool wantInput) override {
        // The output is noted before the wait is passed on, so each entry shows the terminal as
        // the user would see it while the console waits.
        shownAtWait.push_back(output());
        return FakeTerminal::wait(timeoutMs, wantInput);
    }
    std::vector<std::string> shownAtWait;
};

TEST(ConsolePainting, APromptIsOnTheTerminalBeforeTheWaitForItsAnswer) {
    WatchedTerminal term;
    term.type("7");
    Console console(term);
    console.clearScreen();
    console.writePrompt(programText(DialogueText::bulletSpeedPrompt));
    console.getKeyCode();
    Emulator e(80, 25);
    // The last entry belongs to the final wait before the key came, and it holds all output so
    // far, so a fresh emulator can replay it.
    e.feed(term.shownAtWait.back());
    EXPECT_EQ(e.row(1), programText(DialogueText::bulletSpeedPrompt));
    EXPECT_EQ(e.cursorColumn(), 19);
}

TEST(ConsolePainting, CloseShowsThePendingOutput) {
    FakeTerminal term;
    Console console(term);
    console.writeLine("Konec");
    // No key is read here, so nothing but close makes the console send the line.
    console.close();
    Emulator e(80, 25);
    e.feed(term.output());
    EXPECT_EQ(e.row(1), "Konec");
    EXPECT_EQ(e.cursorRow(), 2);
}

struct LineCase {
    const char* name;
    std::string typed;
    std::string line;   // the buffer: the characters, then CR LF
    std::string shown;  // the screen's line 1 behind the prompt "vs:"
};

// GoogleTest finds this function by its name and the argument's type and uses it to show the
// parameter; otherwise it would print the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineTyping : public testing::TestWithParam<LineCase> {};

TEST_P(LineTyping, FillsTheBufferAndEchoes) {
    const LineCase& c = GetParam();
    FakeTerminal term;
    term.type(c.typed);
    Console console(term);
    console.writePrompt("vs:");
    // Reading is what makes the console take the typed keys, so the screen can be checked only
    // after this line.
    EXPECT_EQ(readLine(console), c.line);
    EXPECT_EQ(console.screen().row(1), "vs:" + c.shown);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    EXPECT_EQ(console.screen().cursorRow(), 2);
}

// Some literals are split because \x takes every hex digit that follows: "\x7f3" would be one
// code, not a delete and a 3. In "12", delete, "3" the delete removes the 2 and leaves "13". The
// third Ctrl-H finds an empty line and does nothing. In the last case the two bytes of é become
// the single code E9, while the euro sign has no code and becomes a question mark.
INSTANTIATE_TEST_SUITE_P(Cases, LineTyping,
                         testing::Values(LineCase{"plain", "ano\r", "ano\r\n", "ano"},
                                         LineCase{"empty", "\r", "\r\n", ""},
                                         LineCase{"backspace erases on screen",
                                                  "12\x7f"
                                                  "3\r",
                                                  "13\r\n", "13"},
                                         LineCase{"ctrl-h too", "12\b\b\b9\r", "9\r\n", "9"},
                                         LineCase{"backspace on an empty line keeps the prompt",
                                                  "\x7f\x7f"
                                                  "5\r",
                                                  "5\r\n", "5"},
                                         LineCase{"control codes add nothing",
                                                  "a\x01\t\n\x1a\x1c\x1b"
                                                  "b\r",
                                                  "ab\r\n", "ab"},
                                         LineCase{
                                             "extended keys add nothing, not even their scan code",
                                             "a\x1b[6~\x1b[A\x1bOP"
                                             "b\r",
                                             "ab\r\n", "ab"},
                                         LineCase{"UTF-8 to one code each",
                                                  "\xc3\xa9\xe2\x82\xac\r", "\xe9?\r\n", "\xe9?"}),
                         [](const testing::TestParamInfo<LineCase>& param) {
                             std::string name;
                             for (const char* p = param.param.name; *p != 0; ++p) {
                                 // Test names may not hold spaces or hyphens, so these become
                                 // underscores, and the names must still differ afterwards. The
                                 // cast keeps isalnum away from negative values, for which it is
                                 // undefined.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(LineTyping, StopsTakingCharactersAt126) {
    FakeTerminal term;
    // Of the 130 x only 126 are taken. The delete leaves 125, y makes 126 again and z is refused,
    // while Enter still works on the full line. On the 80-column screen that is 80 x, then 45 x
    // and the y.
    term.type(std::string(130, 'x') + "\x7f" + "yz\r");
    Console console(term);
    EXPECT_EQ(readLine(console), std::string(125, 'x') + "y\r\n");
    EXPECT_EQ(console.screen().row(1), std::string(80, 'x'));
    EXPECT_EQ(console.screen().row(2), std::string(45, 'x') + "y");
    EXPECT_EQ(console.screen().row(3), "");
}

// Several reads share one typed line; the next line is typed only when the
// buffer is used up, and the input never ends.
TEST(LineTyping, ANewLineIsTypedOnlyWhenTheBufferIsUsedUp) {
    FakeTerminal term;
    term.type("1\r").type("2\r");
    Console console(term);
    EXPECT_EQ(console.input().peek(), '1');
    // One peek typed the first line only; the second is still with the terminal. The peek didn't
    // use up the 1 either, so readLine below gets the whole first line.
    EXPECT_EQ(term.unreadInput(), "2\r");
    EXPECT_EQ(readLine(console), "1\r\n");
    EXPECT_EQ(readLine(console), "2\r\n");
    EXPECT_EQ(console.screen().text(), "1\n2");
}

TEST(ConsoleWaiting, AKeyTypedBeforeTheWaitEndsItAfterTheFirstPauseAndStaysQueued) {
    FakeTerminal term;
    term.type("x");
    Console console(term);
    console.waitForKey();
    // The wait pauses 50 ms before it first looks for a key, so even a key typed beforehand costs
    // one pause.
    EXPECT_EQ(term.nowMs(), 50);
    EXPECT_EQ(term.unreadInput(), "x");
    EXPECT_TRUE(console.isKeyWaiting());
    EXPECT_EQ(console.getKeyCode(), 'x');
    EXPECT_FALSE(console.isKeyWaiting());
}

TEST(ConsoleWaiting, AKeyTypedLaterEndsTheWaitAtTheNextPause) {
    FakeTerminal term;
    term.idle(120).type("x");
    Console console(term);
    console.waitForKey();
    // The looks at 50 and 100 ms find nothing; the key typed at 120 is seen at 150.
    EXPECT_EQ(term.nowMs(), 150);
    EXPECT_EQ(console.getKeyCode(), 'x');
}

TEST(ConsoleWaiting, APendingScanCodeCountsAsAWaitingKey) {
    FakeTerminal term;
    term.type("\x1b[6~");
    Console console(term);
    EXPECT_EQ(console.getKeyCode(), 0);
    // The terminal has no input left at this point: what waits is the second half of Page Down,
    // held by the console.
    EXPECT_TRUE(console.isKeyWaiting());
    EXPECT_EQ(console.getKeyCode(), 81);
    EXPECT_FALSE(console.isKeyWaiting());
}

TEST(ConsoleWaiting, PausesLetTimePassAndLeaveKeysAlone) {
    FakeTerminal term;
    term.type("k");
    Console console(term);
    console.pauseMs(0);
    EXPECT_EQ(term.nowMs(), 0);
    console.pauseMs(300);
    EXPECT_EQ(term.nowMs(), 300);
    EXPECT_EQ(term.unreadInput(), "k");
}

// A Ctrl-C ends the wait like a key; the break itself comes at the next
// console write.
TEST(ConsoleWaiting, CtrlCEndsTheWaitAndBreaksAtTheNextWrite) {
    FakeTerminal term;
    term.idle(70).interrupt();
    Console console(term);
    console.waitForKey();
    // The interrupt at 70 ms is noticed at the end of the pause that runs to 100.
    EXPECT_EQ(term.nowMs(), 100);
    EXPECT_TRUE(console.isKeyWaiting());
    // The prompt is written first and the break follows it, so ^C stands behind "vs:".
    EXPECT_THROW(console.writePrompt("vs:"), BreakExit);
    EXPECT_EQ(console.screen().row(1), "vs:^C");
}

TEST(ConsoleBreak, AtAPromptWritesCtrlCAndALineEnd) {
    FakeTerminal term;
    term.interrupt();
    Console console(term);
    EXPECT_THROW(console.writePrompt(programText(DialogueText::bulletSpeedPrompt)), BreakExit);
    EXPECT_EQ(console.screen().text(), programText(DialogueText::bulletSpeedPrompt) + "^C");
    EXPECT_EQ(console.screen().cursorRow(), 2);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    // The break also sends the pending output, so the terminal shows ^C without a call to close.
    Emulator e(80, 25);
    e.feed(term.output());
    EXPECT_EQ(e.row(1), programText(DialogueText::bulletSpeedPrompt) + "^C");
}

TEST(ConsoleBreak, WhileALineIsTypedDiscardsTheQueuedKeys) {
    FakeTerminal term;
    // The interrupt falls between the keys: 12 is already echoed and stays on the screen, while 34
    // and the Enter are thrown away unread.
    term.type("12").interrupt().type("34\r");
    Console console(term);
    console.writePrompt("vs:");
    EXPECT_THROW(console.input().peek(), BreakExit);
    EXPECT_EQ(console.screen().text(), "vs:12^C");
    EXPECT_EQ(term.unreadInput(), "");
    EXPECT_GE(term.discards(), 1);
    EXPECT_FALSE(console.isKeyWaiting());
}

TEST(ConsoleBreak, KeysAlreadyReadAreDiscardedToo) {
    FakeTerminal term;
    term.type("ab").interrupt();
    Console console(term);
    // Reading the a starts the console's input, and the b behind it must not survive the break.
    EXPECT_EQ(console.getKeyCode(), 'a');
    EXPECT_THROW(console.clearScreen(), BreakExit);
    EXPECT_FALSE(console.isKeyWaiting());
}

TEST(ConsoleBreak, CloseFindsABreakLeftByAWait) {
    FakeTerminal term;
    term.interrupt();
    Console console(term);
    // The wait ends without an exception and leaves the break pending, so close has to raise it.
    console.waitForKey();
    EXPECT_THROW(console.close(), BreakExit);
    EXPECT_EQ(console.screen().row(1), "^C");
}

TEST(ConsoleSignals, TermAndHangUpSignalsEndTheRun) {
    for (int sig : {SIGTERM, SIGHUP}) {
        FakeTerminal term;
        term.idle(10).terminate(sig);
        Console console(term);
        // A try block is used in place of EXPECT_THROW because the signal's number inside the
        // exception is checked too.
        try {
            console.pauseMs(100);
            ADD_FAILURE() << "no SignalExit for " << sig;
        } catch (const SignalExit& e) {
            EXPECT_EQ(e.signal, sig);
        }
    }
}

TEST(ConsoleSignals, ALostTerminalEndsEveryWaitAtOnce) {
    FakeTerminal t1;
    t1.hangUp();
    Console c1(t1);
    EXPECT_THROW(c1.getKeyCode(), TerminalLost);

    FakeTerminal t2;
    t2.hangUp();
    Console c2(t2);
    EXPECT_THROW(c2.pauseMs(1000), TerminalLost);
    // The clock stands still, so the pause of 1000 ms was given up at once and not waited out
    // first.
    EXPECT_EQ(t2.nowMs(), 0);
}

// The fake's promise to the other tests: a script that runs out ends the
// run instead of hanging it.
TEST(FakeTerminalEnd, AnUntimedWaitAfterTheScriptThrowsTerminalLost) {
    FakeTerminal term;
    term.type("a");
    Console console(term);
    EXPECT_EQ(console.getKeyCode(), 'a');
    EXPECT_THROW(console.input().peek(), TerminalLost);
}

TEST(FakeTerminalEnd, AWaitForAKeyThatNeverComesThrowsTerminalLost) {
    FakeTerminal term;
    // waitForKey sleeps in timed pauses and so never makes the untimed wait that ends the test
    // above. The limit on idle time ends it instead.
    term.setIdleLimitMs(1000);
    Console console(term);
    EXPECT_THROW(console.waitForKey(), TerminalLost);
    // The 100 ms above the limit leave room for the pause during which it is reached.
    EXPECT_LE(term.nowMs(), 1100);
}

TEST(FakeTerminalEnd, StepsAfterADiscardAreTypedLater) {
    FakeTerminal term;
    term.type("ab").idle(10).type("c");
    // Only what is already typed at this moment is dropped; c comes after 10 ms of idle time and
    // stays in the script.
    term.discardInput();
    EXPECT_EQ(term.unreadInput(), "c");
}

}  // namespace
}  // namespace kyvadlo
