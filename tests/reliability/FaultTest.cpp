// Faults from outside on the real program in a pseudo-terminal: the
// terminal hanging up, SIGTERM, SIGHUP and SIGINT at several points of the
// dialogue, and a full disk or a read-only folder when the parameters are
// saved. Whatever happens, the terminal gets its modes back (where it still
// exists) and the parameter file is either as it was or completely written.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/reliability/Outside.h"
#include "tests/support/Keys.h"
#include "tests/support/ProgramInPty.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::reliability {
namespace {

namespace fs = std::filesystem;

const std::string dataFile = "Kyvadlo.Dat";
// The file before the run: the typical one.
const std::string& oldData = typicalParameterFile;
// What typing 0.02, 2, 0.05 and 1 saves.
const std::string newValues = "0.02\r2\r0.05\r1\r";
const std::string newData =
    " 2.0000000000E-02\r\n 2.0000000000E+00\r\n 5.0000000000E-02\r\n 1.0000000000E+00\r\n";

const std::string firstQuestion = programText(DialogueText::mathematicsQuestion);

// A point of the dialogue where a fault comes: the keys that lead there
// from the first question, and a text on the screen once it is there.
struct Point {
    std::string name;
    std::string keys;
    std::string shows;
};

const std::vector<Point> points = {
    {"FirstQuestion", "", firstQuestion},
    {"EnteringValues", "n\ra\r0.02\r2\r0.05\r", programText(DialogueText::cordLengthPrompt)},
    {"DerivationPages", "a\r", "1) Provedeme zanedbani:"},
    {"WaitAfterChoice2", "n\rn\r2\r1\r90\r", programText(DialogueText::speedWithDragResult)},
};

void PrintTo(const Point& point, std::ostream* out) {
    *out << point.name;
}

// Leads the program from its start to the point.
void reach(ProgramInPty& program, const Point& point) {
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type(point.keys);
    ASSERT_TRUE(program.waitForText(point.shows));
}

void expectFileUntouched(const Sandbox& sandbox) {
    EXPECT_EQ(sandbox.readFile(dataFile), oldData);
    EXPECT_EQ(sandbox.entries(), std::set<std::string>{dataFile});
}

class AtPoint : public testing::TestWithParam<Point> {};

TEST_P(AtPoint, HangUpEndsTheRunAtOnceWithoutSpinning) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox);
    ASSERT_NO_FATAL_FAILURE(reach(program, GetParam()));
    const double cpuBefore = program.cpuSecondsSoFar();

    program.hangUp();
    const auto ending = program.waitEnding(hangUpDeadline());
    ASSERT_TRUE(ending) << "still running " << hangUpDeadline().count() << " ms after the hang-up";
    EXPECT_EQ(ending->status, 129);
    EXPECT_LT(ending->cpuSeconds - cpuBefore, idleCpuSeconds);
    expectFileUntouched(sandbox);
}

struct SignalCase {
    int signal;
    int status;
};

TEST_P(AtPoint, SignalsRestoreTheTerminal) {
    const SignalCase cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        Sandbox sandbox;
        sandbox.writeFile(dataFile, oldData);
        ProgramInPty program(sandbox);
        ASSERT_NO_FATAL_FAILURE(reach(program, GetParam()));

        program.signal(c.signal);
        const auto ending = program.waitEnding();
        ASSERT_TRUE(ending) << program.screenDump();
        EXPECT_EQ(ending->status, c.status) << program.screenDump();
        EXPECT_TRUE(program.modesRestored());
        expectFileUntouched(sandbox);
    }
}

// A SIGINT from outside is the break key: "^C", status 255. In the wait
// after choice 2 it ends the wait like a key and is found at the end.
TEST_P(AtPoint, SigintIsTheBreakKey) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox);
    ASSERT_NO_FATAL_FAILURE(reach(program, GetParam()));

    program.signal(SIGINT);
    const auto ending = program.waitEnding();
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 255) << program.screenDump();
    EXPECT_TRUE(program.screenHolds("^C")) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
    expectFileUntouched(sandbox);
}

// Ctrl-C makes the terminal throw away the typed keys that are not read
// yet. Coming right after a key, it may do so after the program has seen
// that key waiting and before it reads it; the program must not then wait
// in the read for ever. The moment is narrow, so the case is tried often.
TEST(Break, CtrlCRightAfterAKeyEndsTheRun) {
    constexpr int attempts = 100;
    for (int i = 0; i < attempts; ++i) {
        Sandbox sandbox;
        ProgramInPty program(sandbox);
        ASSERT_TRUE(program.waitForText(firstQuestion));
        program.type("r");
        program.type(ctrlC);
        const auto ending = program.waitEnding(5s);
        ASSERT_TRUE(ending) << "attempt " << i << ": the run did not end\n"
                            << program.processState() << program.screenDump();
        EXPECT_EQ(ending->status, 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogue, AtPoint, testing::ValuesIn(points),
                         [](const testing::TestParamInfo<Point>& p) { return p.param.name; });

// A hang-up right after the last value: the file is either the old one or
// the new one, whole, and nothing else is left in the folder.
TEST(Saving, HangUpWhileSavingLeavesOldOrWholeNewFile) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox);
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type("n\ra\r" + newValues);
    program.hangUp();
    const auto ending = program.waitEnding(hangUpDeadline());
    ASSERT_TRUE(ending);
    const auto file = sandbox.readFile(dataFile);
    EXPECT_TRUE(file == oldData || file == newData) << (file ? *file : "(no file)");
    EXPECT_EQ(sandbox.entries(), std::set<std::string>{dataFile});
}

TEST(Saving, FullDiskKeepsTheOldFile) {
    Sandbox sandbox;
    SmallDisk disk(sandbox.workDir(), "64k");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.reason()
                     << "); the full-disk case needs root and mount rights";
    }
    sandbox.writeFile(dataFile, oldData);
    disk.fill("filler");

    ProgramInPty program(sandbox);
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type("n\ra\r" + newValues);
    const auto ending = program.waitEnding();
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 101) << program.screenDump();
    EXPECT_TRUE(program.screenHolds("Runtime error 101 at ")) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
    EXPECT_EQ(sandbox.readFile(dataFile), oldData);
    EXPECT_EQ(sandbox.entries(), (std::set<std::string>{dataFile, "filler"}));
}

// Run as nobody, since root ignores permission bits. A file that may be
// written is written in place even there (HostileFileTest.cpp); this one
// may not.
TEST(Saving, ReadOnlyFolderKeepsTheOldFile) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    sandbox.setMode(dataFile,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    sandbox.setMode(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);

    ProgramInPty program(sandbox, Start{.unprivileged = true, .display = {}});
    ASSERT_TRUE(program.waitForText(firstQuestion));
    program.type("n\ra\r" + newValues);
    const auto ending = program.waitEnding();
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 5) << program.screenDump();
    EXPECT_TRUE(program.screenHolds("Runtime error 005 at ")) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
    EXPECT_EQ(sandbox.readFile(dataFile), oldData);
    EXPECT_EQ(sandbox.entries(), std::set<std::string>{dataFile});
}

}  // namespace
}  // namespace kyvadlo::reliability
