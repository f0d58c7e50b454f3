// Signals beyond the three of the dialogue, and a standard output that
// fails: a stop and a continue from the job control of a shell, every
// signal whose default ends the process, a pipe without a reader and a
// pipe that is full when the last message comes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/AnswerSteps.h"
#include "tests/support/ProgramInPty.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::reliability {
namespace {

const std::string dataFile = "Kyvadlo.Dat";
const std::string firstQuestion = programText(DialogueText::mathematicsQuestion);
const std::string& oldData = typicalParameterFile;
const std::string newData =
    " 2.0000000000E-02\r\n 2.0000000000E+00\r\n 5.0000000000E-02\r\n 1.0000000000E+00\r\n";

// Polls `done` for up to `timeout`, reading the program's output meanwhile.
template <typename Done>
bool within(ProgramInPty& program, std::chrono::milliseconds timeout, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        program.settle(10ms);
    }
    return true;
}

// ---- stop and continue ----

// kill -TSTP gives the terminal back before the stop; the continue (fg)
// makes it raw again and paints the whole screen anew over what the shell
// wrote meanwhile, and the dialogue goes on as before.
TEST(StopAndContinue, TheModesComeBackAndTheDialogueGoesOn) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox, Start{.ownProcessGroup = true});
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type("n\ra\r");
    ASSERT_TRUE(program.waitForText(programText(DialogueText::bulletMassPrompt)));

    program.signal(SIGTSTP);
    ASSERT_TRUE(within(program, patience, [&] { return program.stopped(); }))
        << program.processState();
    EXPECT_TRUE(program.terminalGivenBack()) << "stopped with the terminal raw";

    program.showFromElsewhere("\r\n[1]+  Stopped                 kyvadlo\r\n");
    program.signal(SIGCONT);
    EXPECT_TRUE(within(program, patience,
                       [&] {
                           return !program.screenHolds("Stopped") &&
                                  program.screenHolds(programText(DialogueText::bulletMassPrompt));
                       }))
        << "no fresh screen after the continue\n"
        << program.screenDump();
    EXPECT_FALSE(program.terminalGivenBack()) << "not raw again after the continue";

    program.type("0.02\r");
    ASSERT_TRUE(program.waitForText(programText(DialogueText::pendulumMassPrompt)));
    EXPECT_TRUE(program.screenHolds(programText(DialogueText::bulletMassPrompt) + "0.02"))
        << program.screenDump();
    EXPECT_FALSE(program.screenHolds("0.020.02")) << program.screenDump();
    program.type("2\r0.05\r1\r3\r");
    EXPECT_EQ(program.waitExit(), 0) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
    EXPECT_EQ(sandbox.readFile(dataFile), newData);
}

// Ctrl-Z at the keyboard is a key of the dialogue, never a stop.
TEST(StopAndContinue, CtrlZAtTheKeyboardDoesNotStop) {
    Sandbox sandbox;
    ProgramInPty program(sandbox, Start{.ownProcessGroup = true});
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type("\x1a");
    program.settle(300ms);
    EXPECT_FALSE(program.stopped()) << program.processState();
}

// ---- the signals that end the process ----

TEST(EndingSignals, RestoreTheModesAndEndWith128PlusTheSignal) {
    const std::vector<int> signals = {SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
                                      SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGRTMIN + 2};
    for (const int sig : signals) {
        SCOPED_TRACE(strsignal(sig));
        Sandbox sandbox;
        sandbox.writeFile(dataFile, oldData);
        ProgramInPty program(sandbox);
        ASSERT_TRUE(program.waitForText(firstQuestion));
        program.type("n\ra\r0.02\r");
        ASSERT_TRUE(program.waitForText(programText(DialogueText::pendulumMassPrompt)));
        program.signal(sig);
        const auto ending = program.waitEnding();
        ASSERT_TRUE(ending) << program.processState();
        EXPECT_EQ(ending->status, 128 + sig) << program.screenDump();
        EXPECT_TRUE(program.modesRestored());
        EXPECT_EQ(sandbox.readFile(dataFile), oldData);
    }
}

// A signal that the program was started with ignored stays ignored: the
// run goes on, as under nohup.
TEST(EndingSignals, ThoseIgnoredFromTheStartStayIgnored) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox, Start{.ignoredSignals = {SIGHUP, SIGUSR1}});
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.signal(SIGHUP);
    program.signal(SIGUSR1);
    EXPECT_FALSE(program.endsWithin(300ms)) << program.screenDump();
    program.type("n\rn\r3\r");
    EXPECT_EQ(program.waitExit(), 0) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
}

// ---- standard output ----

class Pipe {
public:
    Pipe() {
        if (pipe2(fds_.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
        }
    }
    ~Pipe() {
        closeReader();
        closeWriter();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int writer() const { return fds_[1]; }
    void closeReader() { closeEnd(0); }
    void closeWriter() { closeEnd(1); }
    // Fills the pipe to the brim, so that the next write blocks.
    void fill() {
        const int flags = fcntl(fds_[1], F_GETFL);
        fcntl(fds_[1], F_SETFL, flags | O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(fds_[1], block.data(), block.size()) > 0) {
        }
        std::string one = "x";
        while (write(fds_[1], one.data(), 1) > 0) {
        }
        fcntl(fds_[1], F_SETFL, flags);
    }

private:
    void closeEnd(int end) {
        if (fds_[end] >= 0) {
            close(fds_[end]);
            fds_[end] = -1;
        }
    }
    std::array<int, 2> fds_{-1, -1};
};

// No parameter file: error 2, whose message goes to standard output.
const std::string keysToError2 = "n\rn\r";

TEST(StandardOutput, APipeWithoutAReaderKeepsTheStatusOfTheError) {
    Sandbox sandbox;
    Pipe out;
    out.closeReader();
    ProgramInPty program(sandbox, Start{.standardOutput = out.writer()});
    out.closeWriter();
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type(keysToError2);
    const auto ending = program.waitEnding();
    ASSERT_TRUE(ending) << program.processState();
    EXPECT_EQ(ending->status, 2) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
}

// The message cannot be written to a full pipe; a signal then ends the
// wait at once, and the status is still the error's.
TEST(StandardOutput, AFullPipeGivesWayToSignals) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        Sandbox sandbox;
        Pipe out;
        out.fill();
        ProgramInPty program(sandbox, Start{.standardOutput = out.writer()});
        ASSERT_TRUE(program.waitForText(firstQuestion));
        program.type(keysToError2);
        ASSERT_TRUE(within(program, patience, [&] { return program.terminalGivenBack(); }));
        ASSERT_FALSE(program.endsWithin(200ms)) << "the message did not block";
        program.signal(sig);
        const auto ending = program.waitEnding(hangUpDeadline());
        ASSERT_TRUE(ending) << "still writing " << hangUpDeadline().count()
                            << " ms after the signal\n"
                            << program.processState();
        EXPECT_EQ(ending->status, 2);
        EXPECT_TRUE(program.modesRestored());
    }
}

// ---- a terminal that has stopped reading ----

// The graph as a sixel picture in a terminal that stops reading before it
// comes: the write blocks, and a signal still ends the run at once, the
// modes restored. The window is large, so that the picture, scaled up,
// is more than the pseudo-terminal holds.
TEST(BlockedTerminal, ASignalEndsAWriteThatCannotGoOn) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        Sandbox sandbox;
        sandbox.writeFile(dataFile, oldData);
        ProgramInPty program(
            sandbox, Start{.deviceAttributes = "\x1b[?62;4c", .widthPx = 3840, .heightPx = 2400});
        ASSERT_TRUE(answerSteps(program, stepsUpToTheGraph));
        // Both questions of the sixel path answered, then no more reading.
        ASSERT_TRUE(within(program, patience, [&] {
            return program.deviceAttributesAnswered() >= 2;
        })) << program.screenDump();
        ASSERT_FALSE(program.waitEndingUnread(500ms)) << "the picture did not block";
        program.signal(sig);
        const auto ending = program.waitEndingUnread(hangUpDeadline());
        ASSERT_TRUE(ending) << "still writing " << hangUpDeadline().count()
                            << " ms after the signal\n"
                            << program.processState();
        EXPECT_EQ(ending->status, sig == SIGINT ? 255 : 128 + sig);
        EXPECT_TRUE(program.modesRestored());
    }
}

}  // namespace
}  // namespace kyvadlo::reliability
