// kyvadlo swing and kyvadlo graph in a window on a private X server, the real
// program in a pseudo-terminal: the swing moves at true speed, the graph is
// the dialogue's to the pixel, and each way of ending gives its status.
// Without a display the run ends with 1 and says why.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "graphics/Palette.h"
#include "tests/support/GraphTesting.h"
#include "tests/support/PtySession.h"
#include "tests/support/TypicalRun.h"
#include "tests/support/XDisplay.h"

namespace kyvadlo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::Launch;
using e2e::PtySession;
using e2e::Sandbox;
using testing::XWindowId;

// Runs the real program, finds its window by title and judges it from screenshots taken through
// the X client. In the tests with a terminal, start comes first, because it sets session_ and
// window_, which the helpers and the test bodies then use; the test without a terminal forks its
// own child and sets window_ itself. Movement is the shift of the centre of one colour's pixels
// between screenshots: ballX measures it and swings waits for it. Most tests then end the run in
// one way and check the exit status.
class PictureWindow : public testing::PrivateDisplayTest {
protected:
    // The command in a window, with the typical data from the parameter file.
    void start(const std::vector<std::string>& arguments) {
        sandbox_.writeFile("Kyvadlo.Dat", typicalParameterFile);
        // env sets the variables for the program alone and then replaces itself with it, so the
        // exit status the session sees is the program's own.
        std::vector<std::string> argv{"/usr/bin/env", "DISPLAY=" + server_->display(),
                                      e2e::withoutLeakCheck(), KYVADLO_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        session_ = std::make_unique<PtySession>(sandbox_, Launch{argv});
        const auto found = client_->findWindow("Kyvadlo", 10s);
        ASSERT_TRUE(found) << "no window titled Kyvadlo\n" << session_->screenDump();
        window_ = *found;
    }

    // The centre of the pixels of a colour in the window, x, between the
    // titles and the texts; none while there are too few.
    std::optional<double> ballX(std::uint8_t colour) {
        const auto shot = client_->screenshot(window_, 640, 480);
        if (!shot) {
            return std::nullopt;
        }
        double sum = 0;
        int count = 0;
        for (int y = 40; y < 360; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The screenshot is one row after another, 640 pixels each: x = 100, y = 40 is
                // element 40 * 640 + 100 = 25700.
                if ((*shot)[std::size_t(y) * 640 + std::size_t(x)] == standardPalette[colour]) {
                    sum += x;
                    ++count;
                }
            }
        }
        // Stray pixels of the colour are no ball: 300 are still too few. The limit also keeps the
        // division from a count of zero. 400 pixels whose x add up to 128000 give 320.
        return count > 300 ? std::optional<double>(sum / count) : std::nullopt;
    }

    // The ball without drag over a second: it is there and it moves.
    ::testing::AssertionResult swings() {
        // Both loops share this deadline: a ball that appears after 4 s has 6 s left in which to
        // move.
        const auto deadline = Clock::now() + 10s;
        std::optional<double> first;
        while (!(first = ballX(colour::lightCyan)) && Clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        if (!first) {
            return ::testing::AssertionFailure() << "no ball in the window";
        }
        while (Clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            const std::optional<double> now = ballX(colour::lightCyan);
            // Measured from the first place, not the last one, so slow movement adds up. From 320,
            // a centre at 323 is not enough, one at 323.5 or 316 is. A screenshot without a ball
            // is passed over.
            if (now && std::fabs(*now - *first) > 3) {
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "the ball stands still";
    }

    Sandbox sandbox_;
    std::unique_ptr<PtySession> session_;
    XWindowId window_ = 0;
};

// The other data come from the parameter file that start writes.
const std::vector<std::string> swingAtTypicalSpeed{"swing", "--vs", "300"};

TEST_F(PictureWindow, TheSwingMovesUntilAKeyInTheWindow) {
    start(swingAtTypicalSpeed);
    EXPECT_TRUE(swings());
    EXPECT_TRUE(session_->waitForText("A key, or closing the window, ends it."));
    EXPECT_FALSE(session_->endsWithin(100ms)) << "the animation waits for a key";
    client_->pressKey(window_, "Return");
    EXPECT_EQ(session_->waitExit(), 0);
    EXPECT_FALSE(client_->windowExists("Kyvadlo"));
}

TEST_F(PictureWindow, ClosingTheWindowEndsIt) {
    start(swingAtTypicalSpeed);
    EXPECT_TRUE(swings());
    client_->requestClose(window_);
    EXPECT_EQ(session_->waitExit(), 0);
}

TEST_F(PictureWindow, AKeyInTheTerminalEndsIt) {
    start(swingAtTypicalSpeed);
    EXPECT_TRUE(swings());
    session_->type("x");
    EXPECT_EQ(session_->waitExit(), 0);
}

TEST_F(PictureWindow, CtrlCInTheTerminalIsTheBreak) {
    start(swingAtTypicalSpeed);
    EXPECT_TRUE(swings());
    // The byte that Ctrl+C sends. The status is the program's own 255, not the 130 (128 + SIGINT)
    // a shell reports for a death by that signal.
    session_->type("\x03");
    EXPECT_EQ(session_->waitExit(), 255);
}

TEST_F(PictureWindow, SigtermEndsItAsItEndsTheDialogue) {
    start(swingAtTypicalSpeed);
    EXPECT_TRUE(swings());
    session_->signal(SIGTERM);
    EXPECT_EQ(session_->waitExit(), 128 + SIGTERM);
}

// 129 is 128 + SIGHUP, which is 1.
TEST_F(PictureWindow, AHangUpEndsItWith129) {
    start(swingAtTypicalSpeed);
    EXPECT_TRUE(swings());
    session_->hangUp();
    EXPECT_EQ(session_->waitExit(), 129);
}

// Started with no terminal at all (a new session, as from a desktop
// launcher), the window alone shows the swing and a key in it ends it.
TEST_F(PictureWindow, WithoutATerminalTheWindowAloneShowsIt) {
    // No parameter file is written here, so the typical data go in as options.
    std::vector<std::string> words{KYVADLO_BINARY, "swing"};
    words.insert(words.end(), typicalOptions.begin(), typicalOptions.end());
    words.insert(words.end(), {"--vs", "300"});
    std::vector<char*> argv;
    for (std::string& word : words) {
        // The pointers lead into the strings of words, which must stay unchanged until execv.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The new session has no controlling terminal, and with the three standard streams on
        // /dev/null none is left to find there either.
        setsid();
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        setenv("DISPLAY", server_->display().c_str(), 1);
        // putenv keeps the pointer and makes no copy, so this string has to live until execv.
        const std::string leak = e2e::withoutLeakCheck();
        putenv(const_cast<char*>(leak.c_str()));
        execv(KYVADLO_BINARY, argv.data());
        // Reached only when execv fails. _exit leaves out the exit handlers copied from the test
        // process, and 127 fails the status check below.
        _exit(127);
    }
    ASSERT_GT(child, 0);
    const auto found = client_->findWindow("Kyvadlo", 10s);
    if (found) {
        window_ = *found;
        EXPECT_TRUE(swings());
        client_->pressKey(window_, "Return");
    } else {
        ADD_FAILURE() << "no window titled Kyvadlo";
        // The test goes on after this failure, so that the child is still waited for below.
        kill(child, SIGKILL);
    }
    int status = 0;
    const auto deadline = Clock::now() + 10s;
    pid_t done = 0;
    // With WNOHANG, waitpid gives 0 while the child runs, so done is still 0 afterwards only if
    // the time ran out.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the run did not end";
    }
    // A child ended by SIGKILL has not exited by itself and fails the first half, whatever the
    // second would say.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(PictureWindow, TheGraphIsTheDialoguesPixelForPixel) {
    start({"graph", "--vs", "300"});
    RunState state = testing::typicalState();
    std::vector<Rgb> expected;
    const Framebuffer graph = testing::drawnGraph(state);
    // The framebuffer holds palette indices and the screenshot colours, so each index is looked up
    // first.
    for (const std::uint8_t p : graph.pixels()) {
        expected.push_back(standardPalette[p]);
    }
    std::vector<Rgb> shown;
    const auto deadline = Clock::now() + 10s;
    // The window can be found before the graph is drawn, hence the repeated look. A failed
    // screenshot becomes an empty vector, which never equals the full picture.
    do {
        shown = client_->screenshot(window_, 640, 480).value_or(std::vector<Rgb>{});
        if (shown == expected) {
            break;
        }
        std::this_thread::sleep_for(20ms);
    } while (Clock::now() < deadline);
    EXPECT_TRUE(shown == expected) << "the window does not show the graph";
    EXPECT_FALSE(session_->endsWithin(200ms)) << "the picture waits for a key";
    client_->pressKey(window_, "space");
    EXPECT_EQ(session_->waitExit(), 0);
}

// Without the fixture no X server is started for this test, and no DISPLAY is passed on the
// command line.
TEST(PictureWithoutDisplay, TheRunEndsWith1AndSaysWhy) {
    Sandbox sandbox;
    sandbox.writeFile("Kyvadlo.Dat", typicalParameterFile);
    PtySession session(sandbox, Launch{{KYVADLO_BINARY, "swing", "--vs", "300"}});
    EXPECT_EQ(session.waitExit(), 1);
    EXPECT_TRUE(session.waitForText("no window and no picture in this terminal"))
        << session.screenDump();
}

}  // namespace
}  // namespace kyvadlo
