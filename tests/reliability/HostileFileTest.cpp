// The parameter file as a hostile or careless user leaves it: a FIFO, a
// device, a huge file, a link planted by someone else, a file of another
// owner or with a second name, a folder that may not be written or has
// gone. The program loads and saves regular files only, keeps what makes
// the file the same file, answers signals at once at every file step, and
// leaves nothing of its own behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramInPty.h"
#include "tests/support/ProgramTexts.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::reliability {
namespace {

namespace fs = std::filesystem;

const std::string dataFile = "Kyvadlo.Dat";
const std::string firstQuestion = programText(DialogueText::mathematicsQuestion);
const std::string& oldData = typicalParameterFile;
// From the first question: no derivation, the values from the file.
const std::string loadKeys = "n\rn\r";
// From the first question: no derivation, new values typed and saved.
const std::string saveKeys = "n\ra\r0.02\r2\r0.05\r1\r";
const std::string newData =
    " 2.0000000000E-02\r\n 2.0000000000E+00\r\n 5.0000000000E-02\r\n 1.0000000000E+00\r\n";

fs::path in(const Sandbox& sandbox, const std::string& name) {
    return sandbox.workDir() / name;
}

// Runs the keys from the first question and waits for the end.
std::optional<Ending> runTo(ProgramInPty& program, const std::string& keys,
                            std::chrono::milliseconds timeout = patience) {
    if (!program.waitForText(firstQuestion)) {
        return std::nullopt;
    }
    program.type(keys);
    return program.waitEnding(timeout);
}

bool runsAsRoot() {
    return geteuid() == 0;
}

// ---- only regular files ----

struct NotAFile {
    std::string name;
    std::function<void(const Sandbox&)> make;
    std::set<std::string> entries;  // what the folder holds
    bool needsRoot = false;         // a device node of its own
};

void PrintTo(const NotAFile& c, std::ostream* out) {
    *out << c.name;
}

// The device is a node of the sandbox's own, the one of /dev/zero: a save
// that went wrong must not replace the machine's.
const std::vector<NotAFile> notFiles = {
    {"Fifo",
     [](const Sandbox& s) { ASSERT_EQ(mkfifo(in(s, dataFile).c_str(), 0644), 0); },
     {dataFile}},
    {"LinkToADevice",
     [](const Sandbox& s) {
         ASSERT_EQ(mknod(in(s, "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
         fs::create_symlink("zero", in(s, dataFile));
     },
     {dataFile, "zero"},
     true},
    {"LinkToItself",
     [](const Sandbox& s) { fs::create_symlink(dataFile, in(s, dataFile)); },
     {dataFile}},
};

class NotARegularFile : public testing::TestWithParam<NotAFile> {};

// Neither a load nor a save may hang in the open, read for ever, or write
// into a device: code 5 at once, and the name stays what it was.
TEST_P(NotARegularFile, IsRefusedWithCode5) {
    if (GetParam().needsRoot && !runsAsRoot()) {
        GTEST_SKIP() << "making a device node needs root";
    }
    for (const std::string& keys : {loadKeys, saveKeys}) {
        SCOPED_TRACE(keys == loadKeys ? "loading" : "saving");
        Sandbox sandbox;
        ASSERT_NO_FATAL_FAILURE(GetParam().make(sandbox));
        const auto before = fs::symlink_status(in(sandbox, dataFile)).type();
        ProgramInPty program(sandbox);
        const auto ending = runTo(program, keys, 5s);
        ASSERT_TRUE(ending) << "no end within 5 s\n" << program.processState();
        EXPECT_EQ(ending->status, 5) << program.screenDump();
        EXPECT_TRUE(program.screenHolds("Runtime error 005 at ")) << program.screenDump();
        EXPECT_TRUE(program.modesRestored());
        EXPECT_EQ(fs::symlink_status(in(sandbox, dataFile)).type(), before);
        EXPECT_EQ(sandbox.entries(), GetParam().entries);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile, testing::ValuesIn(notFiles),
                         [](const testing::TestParamInfo<NotAFile>& p) { return p.param.name; });

// ---- signals at every file step ----

struct SignalCase {
    int signal;
    int status;
};
const SignalCase endingSignals[] = {
    {SIGINT, 255}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}};

// Reading a gigabyte of NUL bytes takes seconds; a signal meanwhile ends
// the run at once, not at the end of the file.
TEST(FileSteps, SignalsEndAHugeLoadAtOnce) {
    for (const SignalCase& c : endingSignals) {
        SCOPED_TRACE(strsignal(c.signal));
        Sandbox sandbox;
        sandbox.writeFile(dataFile, "");
        fs::resize_file(in(sandbox, dataFile), 1ULL << 30);
        ProgramInPty program(sandbox);
        ASSERT_TRUE(program.waitForText(firstQuestion));
        program.type(loadKeys);
        // Well into the reading, which the CPU time shows.
        const double cpuAtStart = program.cpuSecondsSoFar();
        for (int i = 0; i < 200 && program.cpuSecondsSoFar() - cpuAtStart < 0.1; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        program.signal(c.signal);
        const auto ending = program.waitEnding(hangUpDeadline());
        ASSERT_TRUE(ending) << "still loading " << hangUpDeadline().count()
                            << " ms after the signal\n"
                            << program.processState();
        EXPECT_EQ(ending->status, c.status) << program.screenDump();
        EXPECT_TRUE(program.modesRestored());
        if (c.signal == SIGINT) {
            EXPECT_TRUE(program.screenHolds("^C")) << program.screenDump();
        }
    }
}

// The save held at its first fsync (a preloaded library), where the new
// file is complete and not yet in place.
class HeldSave {
public:
    explicit HeldSave(const Sandbox& sandbox)
        : mark_(sandbox.stdoutPath().parent_path() / "synced"),
          program_(sandbox, Start{.preload = KYVADLO_SLOW_SYNC,
                                  .environment = {"KYVADLO_SYNC_MARK=" + mark_.string()}}) {}

    ProgramInPty& program() { return program_; }

    ::testing::AssertionResult reach() {
        if (!program_.waitForText(firstQuestion)) {
            return ::testing::AssertionFailure() << "no first question";
        }
        program_.type(saveKeys);
        for (int i = 0; i < 1000; ++i) {
            if (fs::exists(mark_)) {
                return ::testing::AssertionSuccess();
            }
            program_.settle(10ms);
        }
        return ::testing::AssertionFailure() << "the save never reached fsync\n"
                                             << program_.screenDump();
    }

private:
    fs::path mark_;
    ProgramInPty program_;
};

TEST(FileSteps, SignalsEndAHeldSaveAtOnceAndKeepTheOldFile) {
    for (const SignalCase& c : endingSignals) {
        SCOPED_TRACE(strsignal(c.signal));
        Sandbox sandbox;
        sandbox.writeFile(dataFile, oldData);
        HeldSave save(sandbox);
        ASSERT_TRUE(save.reach());
        save.program().signal(c.signal);
        const auto ending = save.program().waitEnding(hangUpDeadline());
        ASSERT_TRUE(ending) << "still saving " << hangUpDeadline().count()
                            << " ms after the signal\n"
                            << save.program().processState();
        EXPECT_EQ(ending->status, c.status) << save.program().screenDump();
        EXPECT_TRUE(save.program().modesRestored());
        EXPECT_EQ(sandbox.readFile(dataFile), oldData);
        EXPECT_EQ(sandbox.entries(), std::set<std::string>{dataFile});
    }
}

// SIGKILL cannot be caught: the new file must have had no name yet.
TEST(FileSteps, ASaveKilledHalfWayLeavesNothingBehind) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    HeldSave save(sandbox);
    ASSERT_TRUE(save.reach());
    save.program().kill();
    EXPECT_EQ(sandbox.readFile(dataFile), oldData);
    EXPECT_EQ(sandbox.entries(), std::set<std::string>{dataFile});
}

// What a run killed where no signal handler could act left behind (a
// process that no longer exists) goes at the next save; the names of a
// process that lives, and other files, stay.
TEST(FileSteps, TheNextSaveRemovesWhatAKilledRunLeft) {
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    const std::string stale = "." + dataFile + "." + std::to_string(gone) + ".0.tmp";
    const std::string living = "." + dataFile + "." + std::to_string(getpid()) + ".0.tmp";
    sandbox.writeFile(stale, oldData);
    sandbox.writeFile(living, oldData);
    sandbox.writeFile("Notes.tmp", oldData);
    ProgramInPty program(sandbox);
    const auto ending = runTo(program, saveKeys + "3\r");
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 0) << program.screenDump();
    EXPECT_EQ(sandbox.readFile(dataFile), newData);
    EXPECT_EQ(sandbox.entries(), (std::set<std::string>{dataFile, living, "Notes.tmp"}));
}

// ---- what makes the file the same file ----

TEST(SavedFile, KeepsItsOtherNames) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    fs::create_hard_link(in(sandbox, dataFile), in(sandbox, "Second.Dat"));
    ProgramInPty program(sandbox);
    const auto ending = runTo(program, saveKeys + "3\r");
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 0) << program.screenDump();
    EXPECT_EQ(sandbox.readFile(dataFile), newData);
    EXPECT_EQ(sandbox.readFile("Second.Dat"), newData);
    EXPECT_EQ(fs::hard_link_count(in(sandbox, dataFile)), 2u);
}

TEST(SavedFile, KeepsItsOwnerGroupAndMode) {
    if (!runsAsRoot()) {
        GTEST_SKIP() << "only root can save a file of another owner in a new file";
    }
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ASSERT_EQ(chown(in(sandbox, dataFile).c_str(), e2e::nobodyUid, e2e::nobodyGid), 0);
    ASSERT_EQ(chmod(in(sandbox, dataFile).c_str(), 0640), 0);
    ProgramInPty program(sandbox);
    const auto ending = runTo(program, saveKeys + "3\r");
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 0) << program.screenDump();
    EXPECT_EQ(sandbox.readFile(dataFile), newData);
    struct stat st {};
    ASSERT_EQ(stat(in(sandbox, dataFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, e2e::nobodyUid);
    EXPECT_EQ(st.st_gid, e2e::nobodyGid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(sandbox.entries(), std::set<std::string>{dataFile});
}

// A folder that may not be written: a file that may be written there is
// written in place. Run as nobody, since root ignores permission bits.
TEST(SavedFile, InAFolderThatMayNotBeWrittenIsWrittenInPlace) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    const fs::perms readAndEnter = fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
    sandbox.setMode(".", readAndEnter);
    ProgramInPty program(sandbox, Start{.unprivileged = true});
    const auto ending = runTo(program, saveKeys + "3\r");
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 0) << program.screenDump();
    EXPECT_TRUE(program.modesRestored());
    EXPECT_EQ(sandbox.readFile(dataFile), newData);
    EXPECT_EQ(sandbox.entries(), std::set<std::string>{dataFile});
}

// ---- links ----

// In a sticky folder that anyone may write (as /tmp), a link is followed
// only when its owner is the user saving or the folder's owner: a link
// that nobody planted there must not make root replace a file of root's,
// nor turn a device into a regular file. root's own link is followed, and
// kept.
TEST(Links, APlantedLinkIsNotFollowed) {
    if (!runsAsRoot()) {
        GTEST_SKIP() << "planting a link for another user to save through needs root";
    }
    struct Case {
        std::string name;
        std::string target;
        uid_t linkOwner;
        int status;
    };
    const Case cases[] = {{"NobodysLinkToRootsFile", "Secret.Dat", e2e::nobodyUid, 5},
                          {"NobodysLinkToADevice", "null", e2e::nobodyUid, 5},
                          {"RootsOwnLink", "Secret.Dat", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        sandbox.writeFile("Secret.Dat", oldData);
        ASSERT_EQ(chmod(in(sandbox, "Secret.Dat").c_str(), 0600), 0);
        ASSERT_EQ(mknod(in(sandbox, "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        fs::create_symlink(c.target, in(sandbox, dataFile));
        ASSERT_EQ(lchown(in(sandbox, dataFile).c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(chmod(sandbox.workDir().c_str(), 01777), 0);

        ProgramInPty program(sandbox);
        const auto ending = runTo(program, saveKeys + "3\r");
        ASSERT_TRUE(ending) << program.screenDump();
        EXPECT_EQ(ending->status, c.status) << program.screenDump();
        EXPECT_TRUE(fs::is_symlink(in(sandbox, dataFile)));
        EXPECT_TRUE(fs::is_character_file(in(sandbox, "null")));
        EXPECT_EQ(sandbox.readFile("Secret.Dat"), c.status == 0 ? newData : oldData);
        EXPECT_EQ(sandbox.entries(), (std::set<std::string>{dataFile, "Secret.Dat", "null"}));
    }
}

// ---- the codes of the other faults ----

// A working folder removed under the run is a path that is not found (3).
TEST(FileCodes, SavingInAFolderThatHasGoneIsCode3) {
    Sandbox sandbox;
    ProgramInPty program(sandbox);
    ASSERT_TRUE(program.waitForText(firstQuestion));
    fs::remove(sandbox.workDir());
    program.type(saveKeys);
    const auto ending = program.waitEnding();
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 3) << program.screenDump();
    EXPECT_TRUE(program.screenHolds("Runtime error 003 at ")) << program.screenDump();
}

// Every name the save could give its new file for the rename is taken:
// code 5, and the names that were there stay.
TEST(FileCodes, EveryTemporaryNameTakenIsCode5) {
    Sandbox sandbox;
    sandbox.writeFile(dataFile, oldData);
    ProgramInPty program(sandbox);
    ASSERT_TRUE(program.waitForText(firstQuestion));
    std::set<std::string> names = {dataFile};
    for (int i = 0; i < 100; ++i) {
        const std::string name =
            "." + dataFile + "." + std::to_string(program.pid()) + "." + std::to_string(i) + ".tmp";
        sandbox.writeFile(name, "");
        names.insert(name);
    }
    program.type(saveKeys);
    const auto ending = program.waitEnding();
    ASSERT_TRUE(ending) << program.screenDump();
    EXPECT_EQ(ending->status, 5) << program.screenDump();
    EXPECT_EQ(sandbox.readFile(dataFile), oldData);
    EXPECT_EQ(sandbox.entries(), names);
}

}  // namespace
}  // namespace kyvadlo::reliability
