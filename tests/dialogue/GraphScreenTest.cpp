// The whole graph operation against a fake terminal: the console painted
// before the picture opens, the wait, and the console back cleared.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/Console.h"
#include "console/Screen.h"
#include "dialogue/GraphScreen.h"
#include "graphics/BalanceGraph.h"
#include "tests/support/FakeTerminal.h"
#include "tests/support/GraphTesting.h"
#include "tests/support/ProgramTexts.h"

namespace kyvadlo {
namespace {

using testing::CaptureLog;

class ShowBalanceGraphTest : public ::testing::Test {
protected:
    ShowBalanceGraphTest() {
        console_.writePrompt(programText(DialogueText::graphQuestion));
        terminal_.clearOutput();
        // Written to the screen model but not yet to the terminal.
        console_.writeLine("1");
    }

    // The capturing backend, remembering what the terminal showed when the
    // picture opened.
    BackendCandidates candidates() {
        BackendCandidate c = testing::captureCandidate(log_);
        auto open = c.open;
        c.open = [this, open] {
            terminalAtOpen_ = terminal_.output();
            return open();
        };
        return {c};
    }

    FakeTerminal terminal_;
    Console console_{terminal_};
    std::shared_ptr<CaptureLog> log_ = std::make_shared<CaptureLog>();
    std::string terminalAtOpen_;
    RunState state_ = testing::typicalState();
};

TEST_F(ShowBalanceGraphTest, AKeyInThePictureEndsTheWaitAndTheConsoleComesBackCleared) {
    log_->dismissAfterPolls = 3;
    Graphics graphics(candidates());
    showBalanceGraph(console_, state_, graphics);

    EXPECT_NE(terminalAtOpen_.find('1'), std::string::npos) << "painted before the picture";
    RunState again = testing::typicalState();
    EXPECT_EQ(log_->lastPresented, testing::drawnGraph(again)) << "the finished picture was shown";
    EXPECT_EQ(log_->presents, 1) << "and only that: no black picture before it";
    EXPECT_EQ(log_->polls, 3);
    EXPECT_EQ(terminal_.nowMs(), 3 * 50) << "a 50 ms pause before every look";
    EXPECT_FALSE(log_->open) << "graphics closed";
    EXPECT_FALSE(graphics.initialised());

    EXPECT_EQ(console_.screen().text(), "");
    EXPECT_EQ(console_.screen().cursorColumn(), 1);
    EXPECT_EQ(console_.screen().cursorRow(), 1);
    EXPECT_EQ(state_.menuChoice, 18);
    EXPECT_EQ(state_.labelText, "0");
}

TEST_F(ShowBalanceGraphTest, AKeyInTheTerminalEndsTheWaitAfterOnePauseAndStaysQueued) {
    terminal_.type("x");
    Graphics graphics(candidates());
    showBalanceGraph(console_, state_, graphics);

    EXPECT_EQ(log_->polls, 1);
    EXPECT_EQ(terminal_.nowMs(), 50) << "the picture stays at least 50 ms";
    EXPECT_FALSE(log_->open);
    EXPECT_TRUE(console_.isKeyWaiting());
    EXPECT_EQ(console_.getKeyCode(), 'x');
}

// A Ctrl-C ends the wait like a key; the console finds its flag at the
// clearing that follows, after the picture has closed.
TEST_F(ShowBalanceGraphTest, ABreakEndsTheWaitAndIsTheConsolesToHandle) {
    terminal_.idle(120).interrupt();
    Graphics graphics(candidates());
    EXPECT_THROW(showBalanceGraph(console_, state_, graphics), BreakExit);
    EXPECT_FALSE(log_->open);
    EXPECT_EQ(terminal_.nowMs(), 150);
    EXPECT_EQ(console_.screen().row(1), "^C");
}

TEST_F(ShowBalanceGraphTest, WithoutGraphicsNothingIsDrawnAndTheConsoleStaysAsItWas) {
    Graphics graphics({testing::absentCandidate()});
    EXPECT_THROW(showBalanceGraph(console_, state_, graphics), GraphicsNotInitialized);
    EXPECT_EQ(console_.screen().row(1), programText(DialogueText::graphQuestion) + "1");
    EXPECT_EQ(console_.screen().cursorRow(), 2);
    EXPECT_EQ(terminal_.nowMs(), 0) << "no wait";
}

}  // namespace
}  // namespace kyvadlo
