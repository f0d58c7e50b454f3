// Pictures drawn into the terminal, against the console's fake terminal: what
// the terminal's answers make of the detection, the picture at the size its
// window allows, the wait and the console afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Screen.h"
#include "dialogue/GraphScreen.h"
#include "display/Backends.h"
#include "display/KittyEncoder.h"
#include "display/TerminalImage.h"
#include "display/TerminalProbe.h"
#include "graphics/BalanceGraph.h"
#include "tests/display/TerminalDecoding.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/GraphTesting.h"
#include "tests/support/ProgramTexts.h"

namespace kyvadlo {
namespace {

using testing::inPalette;
using testing::matches;

// The id 31 has to be the one the query was sent with: the same OK under id 7 in the cases below
// does not count as kitty.
const std::string kittyOk = "\x1b_Gi=31;OK\x1b\\";
// Sixel is announced by a 4 among the features, which begin after the first number. That first
// number is the terminal's class, here 63.
const std::string withSixel = "\x1b[?63;1;2;4;6;9;15;16;22;28c";  // xterm as a VT340
const std::string withoutSixel = "\x1b[?62;1;2;6;9;15;22c";
const std::string kittyAttributes = "\x1b[?62;c";
// Sixel colours travel as whole percents, so a channel rarely comes back exact: 85 of 255 is
// 33.3%, is sent as 33 and reads back as 84. One percent is 2.55 steps, so rounding both ways
// stays within 2.
constexpr int percentRounding = 2;

// The search goes on one character after each hit, so overlapping matches count too. An empty part
// would match at every position and at the end.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Empties the console's queue, so a second call gives only what came since. Asking isKeyWaiting
// first keeps getKeyCode from being called with nothing queued. An extended key gives two entries,
// 0 and then its code.
std::vector<int> keyCodes(Console& console) {
    std::vector<int> codes;
    while (console.isKeyWaiting()) {
        codes.push_back(console.getKeyCode());
    }
    return codes;
}

// --- Detection ----------------------------------------------------------------------

struct DetectionCase {
    const char* what;
    // Each string becomes one type() call, so an answer cut in two here reaches the detection in
    // pieces. An empty list is a terminal that stays silent.
    std::vector<std::string> reads;  // what each read of the terminal hands out
    bool kitty;
    bool sixel;
    std::vector<int> keys;  // typed meanwhile, in order
    // Time on the fake clock: 0 when the device attributes end the wait, the whole timeout when
    // they never come.
    int elapsedMs;
};

// GoogleTest finds this by the argument's namespace and uses it to name the case in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const DetectionCase& c, std::ostream* os) {
    *os << c.what;
}

// Serves the TEST_P only. The plain TESTs of the same name take no parameter, and the prefix given
// at the instantiation keeps the two suites apart.
class Detection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, ReadsTheAnswersAndLeavesTheKeys) {
    const DetectionCase& c = GetParam();
    FakeTerminal term;
    // All input is queued before the query goes out, so a case that ends with the device
    // attributes passes without the clock moving.
    for (const std::string& r : c.reads) {
        term.type(r);
    }
    Console console(term);
    const TerminalGraphics graphics = queryTerminalGraphics(console, true);
    EXPECT_TRUE(term.output().starts_with(kittyQuery() + std::string(deviceAttributesQuery)))
        << "one write, DA last";
    EXPECT_EQ(graphics.kitty, c.kitty);
    EXPECT_EQ(graphics.sixel, c.sixel);
    EXPECT_EQ(term.nowMs(), c.elapsedMs);
    // Whatever was not recognised as an answer must come out as keys in the order typed, with no
    // byte of an answer among them.
    EXPECT_EQ(keyCodes(console), c.keys);
}

constexpr int oneTimeout = terminalQueryTimeoutMs;

// The mixed case shows the sorting: "n", Page Down, the kitty answer, "1", the attributes and
// Enter leave the keys n, 0 and 81, 1 and 13. A kitty answer alone sets kitty but still costs the
// timeout, because only the device attributes end the wait.
INSTANTIATE_TEST_SUITE_P(
    Answers, Detection,
    ::testing::Values(
        // The answers of the terminals the end-to-end tests start, as each
        // gave them: xterm as it comes (35 bytes), as a VT340, as a VT525
        // with the VT340's graphics (37 bytes), mlterm, kitty below, and
        // tmux, which answers for itself.
        DetectionCase{"xterm", {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"}, false, false, {}, 0},
        DetectionCase{"xterm as a VT340", {withSixel}, false, true, {}, 0},
        DetectionCase{"xterm as a VT525 with sixel",
                      {"\x1b[?65;1;2;4;6;9;15;16;17;18;21;22;28c"},
                      false,
                      true,
                      {},
                      0},
        DetectionCase{"mlterm", {"\x1b[?63;1;2;3;4;6;7;15;18;22;29c"}, false, true, {}, 0},
        DetectionCase{"tmux", {"\x1b[?1;2c"}, false, false, {}, 0},
        DetectionCase{"a VT220 without sixel", {withoutSixel}, false, false, {}, 0},
        DetectionCase{"libvterm", {"\x1b[?1;2c"}, false, false, {}, 0},
        DetectionCase{"a class of 4 is no sixel feature", {"\x1b[?4;6c"}, false, false, {}, 0},
        DetectionCase{"kitty", {kittyOk + kittyAttributes}, true, false, {}, 0},
        DetectionCase{"kitty protocol and sixel", {kittyOk + withSixel}, true, true, {}, 0},
        DetectionCase{"kitty refuses the compressed form",
                      {"\x1b_Gi=31;EINVAL:unknown compression\x1b\\" + withSixel},
                      false,
                      true,
                      {},
                      0},
        DetectionCase{
            "OK for another id", {"\x1b_Gi=7;OK\x1b\\" + kittyAttributes}, false, false, {}, 0},
        DetectionCase{"split across reads",
                      {"\x1b_Gi=3", "1;OK\x1b", "\\\x1b[?6", "3;1;2;4", "c"},
                      true,
                      true,
                      {},
                      0},
        DetectionCase{"typed keys before, between and after",
                      {"n\x1b[6~", kittyOk + "1", withSixel + "\r"},
                      true,
                      true,
                      {'n', 0, 81, '1', 13},
                      0},
        DetectionCase{"no answer: one timeout", {}, false, false, {}, oneTimeout},
        DetectionCase{"typed keys, no answer", {"ab"}, false, false, {'a', 'b'}, oneTimeout},
        DetectionCase{"kitty without device attributes", {kittyOk}, true, false, {}, oneTimeout}));

TEST(Detection, AsksForTheTextAreaOnlyWhenThePortGivesNoPixels) {
    FakeTerminal withPixels;
    withPixels.type(withSixel);
    Console console(withPixels);
    EXPECT_FALSE(queryTerminalGraphics(console, true).textArea);
    EXPECT_EQ(withPixels.output().find(textAreaQuery), std::string::npos);

    FakeTerminal without;
    // Zero pixels stand for a port that knows only its rows and columns, which is what makes the
    // detection ask for the text area.
    without.setGeometry({80, 25, 0, 0});
    // The reply gives the height before the width, so 500;800 must become a PixelSize of 800 by
    // 500.
    without.type("\x1b[4;500;800t" + withSixel);
    Console other(without);
    const TerminalGraphics graphics = queryTerminalGraphics(other, true);
    EXPECT_TRUE(without.output().starts_with(kittyQuery() + std::string(textAreaQuery) +
                                             std::string(deviceAttributesQuery)));
    EXPECT_EQ(graphics.textArea, (PixelSize{800, 500}));
    EXPECT_TRUE(graphics.sixel);
}

// A terminal that knows nothing of the kitty command may print its text: the
// console's next paint once the detection is done with draws it afresh (not
// before: a picture may follow, which a paint would wipe out). One that took
// the command printed nothing.
TEST(Detection, WithoutKittyTheConsoleIsDrawnAgainOnceTheBackendsAreDone) {
    for (const bool kitty : {false, true}) {
        FakeTerminal term;
        term.type((kitty ? kittyOk : "") + withoutSixel);
        Console console(term);
        // Puts text on the screen and paints it, so that a later repaint has something to draw;
        // the output is then emptied to leave the query as its first bytes.
        console.writePrompt(programText(DialogueText::graphQuestion));
        console.paint();
        term.clearOutput();
        {
            // The inner block sets the detection's lifetime: the paint inside it must stay silent,
            // and the one after it shows whether a redraw was due.
            TerminalGraphicsDetection detection(console, true);
            EXPECT_EQ(detection.result().kitty, kitty);
            console.paint();
            EXPECT_EQ(term.output(), graphicsQuery(true, false)) << "nothing but the query";
        }
        console.paint();
        const std::string afterQuery = term.output().substr(graphicsQuery(true, false).size());
        // Both checks work in two directions: the clear and the prompt text must appear when kitty
        // was refused, and must be absent when it answered.
        EXPECT_EQ(afterQuery.find("\x1b[2J") != std::string::npos, !kitty) << kitty;
        EXPECT_EQ(afterQuery.find("graf-1") != std::string::npos, !kitty) << kitty;
    }
}

// Inside tmux or screen the kitty query would become a title; the device
// attributes alone still tell sixel, and nothing needs drawing again.
TEST(Detection, WithoutTheKittyQueryAsksOnlyForTheDeviceAttributes) {
    FakeTerminal term;
    term.type(withSixel);
    Console console(term);
    const TerminalGraphics graphics = queryTerminalGraphics(console, false);
    EXPECT_EQ(term.output(), deviceAttributesQuery);
    EXPECT_TRUE(graphics.sixel);
    EXPECT_FALSE(graphics.kitty);
}

TEST(Detection, ReadsTheLargestSixelPicture) {
    const auto read = [](const std::string& reply) {
        // The device attributes follow each reply as they would from a terminal, so the reader has
        // to pick the size report out from among several answers.
        return readSixelGeometry(TerminalAnswer{{reply, withSixel}, true});
    };
    EXPECT_EQ(read("\x1b[?2;0;1000;1000S"), (PixelSize{1000, 1000}));
    EXPECT_EQ(read("\x1b[?2;3;0S"), std::nullopt) << "the terminal could not say";
    EXPECT_EQ(read("\x1b[?1;0;256S"), std::nullopt) << "colour registers, not the size";
    // The sorter decides what becomes of each piece of input: a size report is kept, the device
    // attributes also end the wait, and a cursor key goes back to the keyboard.
    EXPECT_EQ(sortSixelGeometryAnswer("\x1b[?2;0;1000;1000S"), ReplyPart::answer);
    EXPECT_EQ(sortSixelGeometryAnswer(withSixel), ReplyPart::lastAnswer);
    EXPECT_EQ(sortSixelGeometryAnswer("\x1b[A"), ReplyPart::typed);
}

// --- The graph in the terminal ---------------------------------------------------

class TerminalGraph : public ::testing::Test {
protected:
    // Leaves the console as it stands once the question is answered: prompt and "1" on row 1,
    // cursor on row 2. The error path must keep this, and a shown picture must clear it.
    TerminalGraph() {
        console_.writePrompt(programText(DialogueText::graphQuestion));
        console_.writeLine("1");
    }

    // The terminal backends alone, sharing one detection as the program's do.
    BackendCandidates terminalCandidates() {
        // One shared pointer for both candidates, so that trying sixel after kitty reuses the
        // answers instead of asking, and perhaps timing out, a second time.
        auto detection = std::make_shared<TerminalGraphicsDetection>(console_, true);
        return {kittyCandidate(console_, detection), sixelCandidate(console_, detection)};
    }

    // Graphics is local, so it is gone before show() returns or its exception leaves, and the
    // tests then see the output of the closing as well.
    void show() {
        Graphics graphics(terminalCandidates());
        showBalanceGraph(console_, state_, graphics);
    }

    // Draws from a fresh state rather than state_, which showing the graph changes.
    static testing::RgbImage expectedAt(PixelSize size) {
        RunState state = testing::typicalState();
        return inPalette(scaledFrame(testing::drawnGraph(state), size));
    }

    ::testing::AssertionResult consoleBackCleared() {
        // Rows and columns count from 1, so 1, 1 is the home position. This check empties the
        // terminal's output and paints, so a test must copy the output it needs beforehand.
        if (console_.screen().text() != "" || console_.screen().cursorRow() != 1 ||
            console_.screen().cursorColumn() != 1) {
            return ::testing::AssertionFailure() << "the console was not cleared";
        }
        // The terminal was drawn on: the console's next paint starts afresh.
        terminal_.clearOutput();
        console_.paint();
        if (!terminal_.output().starts_with("\x1b[0m\x1b[H\x1b[2J")) {
            return ::testing::AssertionFailure() << "the next paint does not clear the terminal";
        }
        return ::testing::AssertionSuccess();
    }

    // Declared before console_, which is built on it: members are made in this order and destroyed
    // in reverse, so the terminal outlives the console.
    FakeTerminal terminal_;
    Console console_{terminal_};
    RunState state_ = testing::typicalState();
};

TEST_F(TerminalGraph, SixelShowsTheGraphUntilAKeyAndTheConsoleComesBackCleared) {
    // Two answers are queued because two questions are asked: the first ends the detection, the
    // second the query for the largest sixel picture, here without a size.
    terminal_.type(withSixel).type(withSixel).idle(120).type("x");
    show();
    const std::string out = terminal_.output();
    const auto shown = testing::decodeLastSixel(out);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(matches(*shown, expectedAt({640, 480}), percentRounding));
    const std::size_t picture = out.rfind("\x1bP");
    const std::string clear = "\x1b[H\x1b[2J";
    EXPECT_EQ(out.compare(picture - clear.size(), clear.size(), clear), 0) << "on a cleared screen";
    const std::size_t pictureEnd = out.find("\x1b\\", picture) + 2;
    // The 11 characters are the attribute reset (4), the cursor home (3) and the clear (4). They
    // must follow directly on the two-byte end of the picture.
    EXPECT_EQ(out.compare(pictureEnd, 11, "\x1b[0m\x1b[H\x1b[2J"), 0)
        << "nothing drawn over the picture, which is cleared away after the key";
    // Searching from the kitty query on leaves out the prompt, which may rightly have been painted
    // before it.
    EXPECT_EQ(out.find("graf-1", out.find(kittyQuery())), std::string::npos)
        << "no text drawn again after the refused kitty query, for the picture to clear";
    EXPECT_NE(out.find("\x1b[?25h", picture), std::string::npos) << "the cursor back";
    EXPECT_EQ(count(out, "\x1bP"), 1u) << "the finished picture only, no black one before it";
    EXPECT_EQ(count(out, kittyQuery()), 1u) << "one detection";
    EXPECT_EQ(count(out, "\x1b[?2;1;0S"), 1u) << "the largest sixel picture asked once";

    // The key comes at 120 ms and is seen at 150; in the kitty test one at 60 ms is seen at 100.
    // Both fit a wait that looks every 50 ms, so changing that pause changes these numbers.
    EXPECT_EQ(terminal_.nowMs(), 150) << "the key seen after the pause that follows it";
    EXPECT_TRUE(consoleBackCleared());
    EXPECT_EQ(console_.getKeyCode(), 'x') << "the key stays queued";
    EXPECT_EQ(state_.menuChoice, 18);
}

TEST_F(TerminalGraph, KittyShowsTheGraphAndDeletesItAfterTheKey) {
    // Cells are 10 by 20, so 49 of the 50 rows give 980 pixels of height. Twice 640 by 480 fits
    // with its 960, three times would need 1440.
    terminal_.setGeometry({160, 50, 1600, 1000});
    terminal_.type(kittyOk + kittyAttributes).idle(60).type("x");
    show();
    const std::string out = terminal_.output();
    const auto sent = testing::lastKittyTransmission(out);
    ASSERT_TRUE(sent);
    ASSERT_TRUE(sent->image);
    // No tolerance here: unlike sixel's percents, the data sent to kitty keeps all 8 bits of a
    // channel.
    EXPECT_TRUE(matches(*sent->image, expectedAt({1280, 960}), 0));
    const std::string removal = kittyDeleteImage(kittyImageId);
    const std::size_t lastShown = out.rfind("a=T");
    EXPECT_NE(out.find(removal, lastShown), std::string::npos) << "deleted at the end";
    EXPECT_EQ(count(out, "a=T"), 1u) << "the finished picture only, no black one before it";
    EXPECT_EQ(count(out, removal), 1u) << "nothing to replace before the end";
    EXPECT_EQ(terminal_.nowMs(), 100);
    EXPECT_TRUE(consoleBackCleared());
    EXPECT_EQ(console_.getKeyCode(), 'x');
}

struct SizeCase {
    const char* what;
    TerminalGeometry terminal;
    // Goes out just before the device attributes that end the second query; when empty, only those
    // are sent and no limit is known.
    std::string largestSixel;  // the answer to the sixel geometry query, if any
    PixelSize expected;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.what;
}

// Takes WithParamInterface rather than TestWithParam, which would bring in a second
// ::testing::Test base beside the one from TerminalGraph.
class TerminalGraphSize : public TerminalGraph, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TerminalGraphSize, IsTheLargestThatLeavesTheLastRowFree) {
    const SizeCase& c = GetParam();
    terminal_.setGeometry(c.terminal);
    terminal_.type(withSixel).type(c.largestSixel + withSixel).idle(60).type("x");
    show();
    const auto shown = testing::decodeLastSixel(terminal_.output());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(matches(*shown, expectedAt(c.expected), percentRounding));
    // Whole division, so each case's height should be a multiple of its rows: 325 / 25 gives 13,
    // and the 24 usable rows are 312 pixels.
    const int cellHeight = c.terminal.heightPx / c.terminal.rows;
    EXPECT_LE(shown->height, (c.terminal.rows - 1) * cellHeight) << "no scrolling";
}

// In the shrunk case the 312 usable pixels set the height and 312 * 640 / 480 the width, 416. In
// the last case the window would hold 1280 by 960, but a limit of 1000 rules out that width and
// leaves 640 by 480.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalGraphSize,
    ::testing::Values(SizeCase{"80 x 25 of 10 x 20", {80, 25, 800, 500}, "", {640, 480}},
                      SizeCase{"twice as large", {160, 50, 1600, 1000}, "", {1280, 960}},
                      SizeCase{"too small: shrunk", {80, 25, 480, 325}, "", {416, 312}},
                      SizeCase{"the terminal shows less than its window",
                               {200, 60, 2000, 1200},
                               "\x1b[?2;0;1000;1000S",
                               {640, 480}}));

TEST_F(TerminalGraph, AChangedWindowGetsThePictureAgainAtItsNewSize) {
    // Opened directly, without detection or the graph's wait, so that each poll and what it writes
    // can be looked at alone.
    auto backend = openTerminalImage(console_, ImageProtocol::sixel, std::nullopt, std::nullopt);
    ASSERT_TRUE(backend);
    RunState state = testing::typicalState();
    backend->present(testing::drawnGraph(state));
    terminal_.clearOutput();
    EXPECT_FALSE(backend->poll());
    EXPECT_EQ(terminal_.output(), "") << "nothing changed, nothing drawn";

    // The size is compared when polling, so the resize shows up in the output of the next poll and
    // not before.
    terminal_.setGeometry({160, 50, 1600, 1000});
    EXPECT_FALSE(backend->poll()) << "only keys end the picture, and they are the console's";
    const auto shown = testing::decodeLastSixel(terminal_.output());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 1280);
}

TEST_F(TerminalGraph, NoRoomForAPictureIsNoBackend) {
    // With the last row kept free, a terminal of one row has no height left for a picture.
    terminal_.setGeometry({80, 1, 800, 20});
    EXPECT_EQ(openTerminalImage(console_, ImageProtocol::kitty, std::nullopt, std::nullopt),
              nullptr);
}

// A Ctrl-C ends the wait like a key; the picture goes, and the console
// breaks at its next write.
TEST_F(TerminalGraph, ABreakRemovesThePictureAndIsTheConsolesToHandle) {
    terminal_.type(kittyOk + kittyAttributes).idle(70).interrupt();
    EXPECT_THROW(show(), BreakExit);
    const std::string out = terminal_.output();
    EXPECT_NE(out.find(kittyDeleteImage(kittyImageId), out.rfind("a=T")), std::string::npos);
    // The mark stands on row 1, where the prompt was, so the console had been cleared before the
    // break was handled.
    EXPECT_EQ(console_.screen().row(1), "^C");
}

TEST_F(TerminalGraph, WithoutGraphicsTheErrorPathIsTakenAtOnce) {
    terminal_.type(withoutSixel);
    EXPECT_THROW(show(), GraphicsNotInitialized);
    EXPECT_EQ(terminal_.nowMs(), 0) << "the device attributes ended the only wait";
    // Failing must leave the screen alone, with the question and its answer still there and the
    // cursor below them.
    EXPECT_EQ(console_.screen().row(1), programText(DialogueText::graphQuestion) + "1");
    EXPECT_EQ(console_.screen().cursorRow(), 2);
    EXPECT_EQ(count(terminal_.output(), std::string(deviceAttributesQuery)), 1u);
}

// Over ssh the answers may take hundreds of milliseconds; the picture still
// comes, and no answer is left over for the keys or the shell.
TEST_F(TerminalGraph, ASlowLinkStillGetsThePicture) {
    // Each answer takes 350 ms, so terminalQueryTimeoutMs has to stay above that for this test to
    // pass. The key comes last, 760 ms after the start.
    terminal_.idle(350).type(withSixel).idle(350).type(withSixel).idle(60).type("x");
    show();
    const auto shown = testing::decodeLastSixel(terminal_.output());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 640);
    console_.close();
    EXPECT_EQ(console_.getKeyCode(), 'x');
    EXPECT_EQ(terminal_.unreadInput(), "");
}

TEST_F(TerminalGraph, ATerminalThatAnswersNothingCostsOneTimeout) {
    EXPECT_THROW(show(), GraphicsNotInitialized);
    // Two candidates fail here, yet the clock shows a single timeout, because the second finds the
    // shared detection already finished.
    EXPECT_EQ(terminal_.nowMs(), terminalQueryTimeoutMs);
}

// The terminal is asked nothing while the backends are listed, nor when a
// window is there to show the picture.
TEST_F(TerminalGraph, NothingIsAskedBeforeTheTerminalBackendsAreNeeded) {
    terminal_.clearOutput();
    BackendCandidates candidates = presentationBackends(console_);
    EXPECT_EQ(terminal_.output(), "");

    auto log = std::make_shared<testing::CaptureLog>();
    // Ends the wait at the first poll, as no key is ever typed in this test.
    log->dismissAfterPolls = 1;
    BackendCandidates windowFirst = terminalCandidates();
    // Candidates are tried in order, so the one put in front is opened and the terminal ones
    // behind it are never consulted.
    windowFirst.insert(windowFirst.begin(), testing::captureCandidate(log));
    Graphics graphics(std::move(windowFirst));
    showBalanceGraph(console_, state_, graphics);
    EXPECT_EQ(terminal_.output().find(kittyQuery()), std::string::npos);
}

}  // namespace
}  // namespace kyvadlo
