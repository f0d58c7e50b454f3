// The real program in a pseudo-terminal, its graph in a window on a private
// X server: the dialogue up to the graph question, then the picture, and the
// three ways of ending it; without a display, the graphics error.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "graphics/Palette.h"
#include "tests/e2e/ExpectedTexts.h"
#include "tests/support/AnswerSteps.h"
#include "tests/support/GraphTesting.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/PtySession.h"
#include "tests/support/TypicalRun.h"
#include "tests/support/XDisplay.h"
#include "texts/Edition.h"

namespace kyvadlo {
namespace {

using namespace std::chrono_literals;
using e2e::Launch;
using e2e::PtySession;
using e2e::Sandbox;
using testing::XWindowId;

// The dialogue from the start to the answer 1 of the graph question, with
// the typical data loaded and vs = 300.
::testing::AssertionResult askForTheGraph(PtySession& s) {
    return answerSteps(s, stepsUpToTheGraph);
}

::testing::AssertionResult screenIsCleared(const PtySession& s) {
    for (const std::string& row : s.rows()) {
        if (!row.empty()) {
            return ::testing::AssertionFailure() << "the console was not cleared:\n"
                                                 << s.screenDump();
        }
    }
    if (!(s.cursor() == e2e::Cursor{1, 1})) {
        return ::testing::AssertionFailure() << "cursor at " << s.cursor();
    }
    return ::testing::AssertionSuccess();
}

class GraphWindowEndToEnd : public testing::PrivateDisplayTest {
protected:
    void SetUp() override { openTheGraph({}, Edition::original); }

    // The program started with `args` in the edition they choose, taken up
    // to its graph's window.
    void openTheGraph(const std::vector<std::string>& args, Edition edition) {
        PrivateDisplayTest::SetUp();
        if (!displayReady()) {
            return;
        }

        sandbox_.writeFile("Kyvadlo.Dat", typicalParameterFile);
        // The harness gives the program no display; env hands it ours.
        Launch launch{{"/usr/bin/env", "DISPLAY=" + server_->display(), e2e::withoutLeakCheck(),
                       KYVADLO_BINARY}};
        launch.argv.insert(launch.argv.end(), args.begin(), args.end());
        session_ = std::make_unique<PtySession>(sandbox_, launch);
        ASSERT_TRUE(answerSteps(*session_, stepsUpToTheGraph, edition));
        const auto found = client_->findWindow("Kyvadlo", 10s);
        ASSERT_TRUE(found) << "no window titled Kyvadlo\n" << session_->screenDump();
        window_ = *found;
    }

    // The window's pixels once they equal the graph of the typical data, or
    // the last ones taken when they never do.
    std::vector<Rgb> shownGraph() {
        RunState state = testing::typicalState();
        const Framebuffer expected = testing::drawnGraph(state);
        std::vector<Rgb> rgb;
        for (std::uint8_t p : expected.pixels()) {
            rgb.push_back(standardPalette[p]);
        }
        std::vector<Rgb> shown;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            shown = client_->screenshot(window_, 640, 480).value_or(std::vector<Rgb>{});
            if (shown == rgb) {
                break;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        expected_ = rgb;
        return shown;
    }

    Sandbox sandbox_;
    std::unique_ptr<PtySession> session_;
    XWindowId window_ = 0;
    std::vector<Rgb> expected_;
};

TEST_F(GraphWindowEndToEnd, TheWindowShowsTheGraphAndAKeyInItEndsTheRun) {
    EXPECT_EQ(client_->size(window_), (std::pair<int, int>{640, 480}));
    EXPECT_TRUE(shownGraph() == expected_) << "the window does not show the graph";
    EXPECT_FALSE(session_->endsWithin(200ms)) << "the picture waits for a key";

    client_->pressKey(window_, "Return");
    EXPECT_EQ(session_->waitExit(), 0);
    EXPECT_TRUE(screenIsCleared(*session_)) << "and the bullet-speed dialogue never came";
    EXPECT_FALSE(client_->windowExists("Kyvadlo"));
}

TEST_F(GraphWindowEndToEnd, AKeyInTheTerminalEndsTheRun) {
    shownGraph();
    session_->type("x");
    EXPECT_EQ(session_->waitExit(), 0);
    EXPECT_TRUE(screenIsCleared(*session_));
}

TEST_F(GraphWindowEndToEnd, ClosingTheWindowEndsTheRun) {
    shownGraph();
    client_->requestClose(window_);
    EXPECT_EQ(session_->waitExit(), 0);
    EXPECT_TRUE(screenIsCleared(*session_));
}

// Made smaller while the window is open, the terminal shows the rows that
// fit, those ending at the cursor's, each cut at the right edge; grown
// again, the whole screen. The window stays.
TEST_F(GraphWindowEndToEnd, TheTerminalResizedMeanwhileShowsWhatFits) {
    shownGraph();
    session_->settle(100ms);
    const std::vector<std::string> full = session_->rows();
    const e2e::Cursor cursor = session_->cursor();
    const int top = std::max(1, cursor.row - 12 + 1);
    std::vector<std::string> clipped;
    for (int r = top; r < top + 12; ++r) {
        std::string row = full[static_cast<std::size_t>(r - 1)].substr(0, 50);
        row.erase(row.find_last_not_of(' ') + 1);
        clipped.push_back(row);
    }

    session_->resize(50, 12);
    session_->settle(100ms);
    EXPECT_EQ(session_->rows(), clipped) << session_->screenDump();
    EXPECT_EQ(session_->cursor(), (e2e::Cursor{cursor.row - top + 1, std::min(cursor.col, 50)}));
    session_->resize(80, 25);
    session_->settle(100ms);
    EXPECT_EQ(session_->rows(), full) << session_->screenDump();
    EXPECT_EQ(session_->cursor(), cursor);
    EXPECT_TRUE(client_->windowExists("Kyvadlo"));

    session_->type("x");
    EXPECT_EQ(session_->waitExit(), 0);
}

// Each translated edition shows the original's graph, which a key ends
// with 0.
class GraphWindowInEdition : public GraphWindowEndToEnd,
                             public ::testing::WithParamInterface<std::string_view> {
protected:
    void SetUp() override {
        openTheGraph({"--lang", std::string(GetParam())}, *editionNamed(GetParam()));
    }
};

TEST_P(GraphWindowInEdition, ShowsTheOriginalsGraphUntilAKey) {
    EXPECT_TRUE(shownGraph() == expected_) << "the window does not show the graph";
    client_->pressKey(window_, "Return");
    EXPECT_EQ(session_->waitExit(), 0);
    EXPECT_TRUE(screenIsCleared(*session_));
}

INSTANTIATE_TEST_SUITE_P(Translations, GraphWindowInEdition, ::testing::ValuesIn([] {
                             std::vector<std::string_view> names = editionNames();
                             names.erase(names.begin());  // the original, above
                             return names;
                         }()),
                         [](const ::testing::TestParamInfo<std::string_view>& p) {
                             return std::string(p.param);
                         });

TEST(GraphWithoutDisplay, TheErrorLineStandsBelowTheAnswerAndTheStatusIs1) {
    Sandbox sandbox;
    sandbox.writeFile("Kyvadlo.Dat", typicalParameterFile);
    PtySession session(sandbox, Launch{{KYVADLO_BINARY}});
    ASSERT_TRUE(askForTheGraph(session));
    EXPECT_EQ(session.waitExit(), 1);
    const int answer = session.rowReading(programText(DialogueText::graphQuestion) + "1");
    ASSERT_TRUE(answer > 0 && answer < static_cast<int>(session.rows().size()))
        << session.screenDump();
    EXPECT_EQ(session.row(answer + 1), expectedText(DialogueText::graphicsNotInitialized))
        << session.screenDump();
    EXPECT_EQ(session.cursor(), (e2e::Cursor{answer + 2, 1}));
}

}  // namespace
}  // namespace kyvadlo
