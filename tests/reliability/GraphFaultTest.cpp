// Faults while the balance graph is shown in a window on a private X
// server: the terminal hanging up, SIGTERM, SIGHUP and SIGINT. The run ends
// as it does at the other points of the dialogue, and the window goes with
// it.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

// The e2e harness first: the graph tests have a namespace kyvadlo::testing.
#include "tests/support/AnswerSteps.h"
#include "tests/support/ProgramInPty.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/TypicalRun.h"
//
#include "tests/support/XDisplay.h"

namespace kyvadlo::reliability {
namespace {

const std::string dataFile = "Kyvadlo.Dat";
// The file before the run: the typical one.
const std::string& oldData = typicalParameterFile;
const std::string windowTitle = "Kyvadlo";

class DuringTheGraph : public kyvadlo::testing::PrivateDisplayTest {
protected:
    void SetUp() override {
        PrivateDisplayTest::SetUp();
        if (!displayReady()) {
            return;
        }

        sandbox_.writeFile(dataFile, oldData);
        program_ = std::make_unique<ProgramInPty>(sandbox_, Start{.display = server_->display()});
        ASSERT_TRUE(answerSteps(*program_, stepsUpToTheGraph));
        ASSERT_TRUE(client_->findWindow(windowTitle, patience))
            << "no window titled " << windowTitle << "\n"
            << program_->screenDump();
        settle();
    }

    // The window is mapped while the program is still setting up its
    // renderer (slowly under the sanitizers); the faults come once it only
    // waits, so that the CPU time after them is the program's reaction alone.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            const double before = program_->cpuSecondsSoFar();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (program_->cpuSecondsSoFar() - before < 0.01) {
                return;
            }
        }
    }

    void expectEnd(const Ending& ending, int status) {
        EXPECT_EQ(ending.status, status) << program_->screenDump();
        EXPECT_FALSE(client_->windowExists(windowTitle));
        EXPECT_EQ(sandbox_.readFile(dataFile), oldData);
    }

    Sandbox sandbox_;
    std::unique_ptr<ProgramInPty> program_;
};

TEST_F(DuringTheGraph, HangUpEndsTheRunAtOnceWithoutSpinning) {
    const double cpuBefore = program_->cpuSecondsSoFar();
    program_->hangUp();
    const auto ending = program_->waitEnding(hangUpDeadline());
    ASSERT_TRUE(ending) << "still running " << hangUpDeadline().count() << " ms after the hang-up\n"
                        << program_->processState();
    EXPECT_LT(ending->cpuSeconds - cpuBefore, idleCpuSeconds);
    expectEnd(*ending, 129);
}

TEST_F(DuringTheGraph, SigtermRestoresTheTerminal) {
    program_->signal(SIGTERM);
    const auto ending = program_->waitEnding();
    ASSERT_TRUE(ending) << program_->processState() << program_->screenDump();
    expectEnd(*ending, 128 + SIGTERM);
    EXPECT_TRUE(program_->modesRestored());
}

TEST_F(DuringTheGraph, SighupRestoresTheTerminal) {
    program_->signal(SIGHUP);
    const auto ending = program_->waitEnding();
    ASSERT_TRUE(ending) << program_->processState() << program_->screenDump();
    expectEnd(*ending, 128 + SIGHUP);
    EXPECT_TRUE(program_->modesRestored());
}

// The graph's wait ends at a Ctrl-C as at a key; the break is found when
// the run ends.
TEST_F(DuringTheGraph, SigintIsTheBreakKey) {
    program_->signal(SIGINT);
    const auto ending = program_->waitEnding();
    ASSERT_TRUE(ending) << program_->processState() << program_->screenDump();
    expectEnd(*ending, 255);
    EXPECT_TRUE(program_->screenHolds("^C")) << program_->screenDump();
    EXPECT_TRUE(program_->modesRestored());
}

// The X server goes away under the window: the terminal gets its modes
// back, and the run ends with a status of its own.
TEST_F(DuringTheGraph, TheDisplayGoingAwayRestoresTheTerminal) {
    client_.reset();  // whose own Xlib would end this test at the loss
    server_.reset();
    const auto ending = program_->waitEnding();
    ASSERT_TRUE(ending) << program_->processState() << program_->screenDump();
    EXPECT_EQ(ending->status, 253) << program_->screenDump();
    EXPECT_TRUE(program_->modesRestored());
    EXPECT_EQ(sandbox_.readFile(dataFile), oldData);
}

// A display that takes the connection and never answers: a TCP listener on
// a display's port of its own that accepts (the kernel does) and says
// nothing.
class SilentDisplay {
public:
    SilentDisplay() {
        for (int number = 90; number < 190 && display_.empty(); ++number) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(fd, 16) == 0) {
                fd_ = fd;
                display_ = "127.0.0.1:" + std::to_string(number);
            } else {
                close(fd);
            }
        }
    }
    ~SilentDisplay() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    const std::string& display() const { return display_; }

private:
    int fd_ = -1;
    std::string display_;
};

// Up to the answer 1 to the graph question, with DISPLAY at the silent one.
void askForTheGraph(ProgramInPty& program) {
    ASSERT_TRUE(answerSteps(program, stepsUpToTheGraph));
}

// After its time limit the window counts as none, and the graph ends as it
// does where no window opens.
TEST(SilentDisplay, TheGraphFallsBackAfterTheTimeLimit) {
    SilentDisplay silent;
    ASSERT_FALSE(silent.display().empty()) << "no free port for a display";
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox, Start{.display = silent.display()});
    ASSERT_NO_FATAL_FAILURE(askForTheGraph(program));
    const auto ending = program.waitEnding(20s);
    ASSERT_TRUE(ending) << "no end within 20 s\n" << program.processState();
    EXPECT_EQ(ending->status, 1) << program.screenDump();
    EXPECT_TRUE(program.screenHolds(programText(DialogueText::graphicsNotInitialized)))
        << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
}

// Meanwhile the three signals of the dialogue end the run at once.
TEST(SilentDisplay, SignalsEndTheWaitForTheWindow) {
    const std::pair<int, int> cases[] = {{SIGINT, 255}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& [sig, status] : cases) {
        SCOPED_TRACE(strsignal(sig));
        SilentDisplay silent;
        ASSERT_FALSE(silent.display().empty()) << "no free port for a display";
        Sandbox sandbox;
        sandbox.writeFile(dataFile, oldData);
        ProgramInPty program(sandbox, Start{.display = silent.display()});
        ASSERT_NO_FATAL_FAILURE(askForTheGraph(program));
        program.settle(500ms);
        program.signal(sig);
        const auto ending = program.waitEnding(hangUpDeadline());
        ASSERT_TRUE(ending) << "still waiting " << hangUpDeadline().count()
                            << " ms after the signal\n"
                            << program.processState();
        EXPECT_EQ(ending->status, status) << program.screenDump();
        EXPECT_TRUE(program.modesRestored());
    }
}

}  // namespace
}  // namespace kyvadlo::reliability
