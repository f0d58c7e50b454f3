// The parameter file through the real program: the bytes it saves, what it
// loads, and that a failed save never loses the old file nor leaves a
// temporary one behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/e2e/Expectations.h"

namespace kyvadlo::e2e {
namespace {

namespace fs = std::filesystem;

// The answers run in dialogue order: "n" passes over the derivation, "a" chooses to enter
// parameters, four values follow, then "1" for the deflection, the speed 300 and "2" for no graph.
TEST(ParameterFileTest, SavesSeventySixBytesThatTheNextRunLoads) {
    Sandbox box;
    Lines savingRun;
    {
        // The inner block ends the first session before the second starts in the same folder; the
        // rows are copied out because the session does not outlive the block.
        PtySession s(box, kyvadlo());
        ASSERT_TRUE(waitForStart(s));
        s.type(answers({"n", "a", "0.01", "2", "0.05", "1", "1", "300", "2"}));
        ASSERT_EQ(s.waitExit(), 0) << s.screenDump();
        savingRun = s.rows();
    }
    const auto saved = box.readFile(dataFile);
    ASSERT_TRUE(saved);
    // Four records of 19 bytes: 17 characters for a number such as " 1.0000000000E+00" and two for
    // its line end.
    EXPECT_EQ(saved->size(), 76u);
    EXPECT_EQ(*saved, enteredData);
    // The set is compared whole, so a temporary file left beside the saved one fails here.
    EXPECT_EQ(box.entries(), std::set<std::string>{dataFile});

    PtySession s(box, kyvadlo());
    ASSERT_TRUE(waitForStart(s));
    // "n" at the second question loads the file, so the four values are not typed again and "1"
    // already answers the menu.
    s.type(answers({"n", "n", "1", "300", "2"}));
    ASSERT_EQ(s.waitExit(), 0) << s.screenDump();
    // Both runs show the speed on row 6 and its results below; only the
    // rows above differ (the typed parameters scrolled partly away).
    const Lines loadingRun = s.rows();
    // Rows are counted from 1 but the vector from 0, so index 5 is row 6.
    EXPECT_EQ(loadingRun[5], expectedRow(DialogueText::bulletSpeedPrompt, "300"));
    for (int n = 6; n <= screenRows; ++n) {
        EXPECT_EQ(loadingRun[n - 1], savingRun[n - 1]) << "row " << n;
    }
    EXPECT_EQ(box.readFile(dataFile), enteredData) << "loading wrote the file";
}

class SavingTest : public testing::TestWithParam<RunCase> {};
// The first case shows that zero and negative numbers are accepted and saved. In the second, the
// third value "0,05" has a decimal comma: the run stops with 106 before the cord length is asked
// for, so the four values are never complete.
TEST_P(SavingTest, WritesTheFileOnlyWhenAllValuesAreAccepted) {
    runCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(
    ParameterFile, SavingTest,
    testing::Values(
        RunCase{"zero_and_negative", std::nullopt, answers({"n", "a", "0", "1", "-0.5", "1", "0"}),
                concat({menuAfterEntering({"0", "1", "-0.5", "1"}), {"0", ""}}), 0,
                parameterFile({" 0.0000000000E+00", " 1.0000000000E+00", "-5.0000000000E-01",
                               " 1.0000000000E+00"})},
        RunCase{"malformed_radius_keeps_the_old_file",
                typicalParameterFileByHand,
                answers({"n", "a", "0.01", "2", "0,05"}),
                {expectedRow(DialogueText::parametersQuestion, "a"),
                 expectedRow(DialogueText::bulletMassPrompt, "0.01"),
                 expectedRow(DialogueText::pendulumMassPrompt, "2"),
                 expectedRow(DialogueText::radiusPrompt, "0,05"), runTimeError(106), ""},
                106}),
    caseName<RunCase>);

class LoadingTest : public testing::TestWithParam<RunCase> {};
TEST_P(LoadingTest, ReadsFourValuesWhateverTheLineEnds) {
    runCase(GetParam());
}
// Shared by the cases that load successfully, so files differing only in their line ends must lead
// to the very same screen.
const std::string typicalRunKeys = answers({"n", "n", "1", "300", "2"});
const Lines typicalRun =
    concat({menuAfterLoading(), {"1"}, typicalDeflectionLines(), graphQuestion("2"), {""}});
// With a decimal comma in the file the run stops with 106 right after the second answer, before
// any menu, which is why that case types only two answers.
INSTANTIATE_TEST_SUITE_P(
    ParameterFile, LoadingTest,
    testing::Values(RunCase{"as_saved", typicalParameterFile, typicalRunKeys, typicalRun, 0},
                    RunCase{"lf_line_ends", parameterFile({"0.01", "1", "0.05", "1"}, "\n"),
                            typicalRunKeys, typicalRun, 0},
                    RunCase{"cr_line_ends", parameterFile({"0.01", "1", "0.05", "1"}, "\r"),
                            typicalRunKeys, typicalRun, 0},
                    RunCase{
                        "decimal_comma",
                        parameterFile({"0.01", "1", "0,05", "1"}),
                        answers({"n", "n"}),
                        {expectedRow(DialogueText::parametersQuestion, "n"), runTimeError(106), ""},
                        106}),
    caseName<RunCase>);

// Enters the typical values, whose saving the folder then refuses.
void expectSaveRefused(const Sandbox& box, const Launch& launch, int status) {
    // Taken after the caller has prepared the folder, so whatever it put there, be it a directory
    // or a filler file, counts as expected in the comparison at the end.
    const auto before = box.entries();
    PtySession s(box, launch);
    ASSERT_TRUE(waitForStart(s));
    s.type(answers({"n", "a", "0.01", "1", "0.05", "1"}));
    EXPECT_EQ(s.waitExit(), status) << s.screenDump();
    // All four prompts are answered before the error appears, so it is the saving that fails and
    // not the reading of a value. The same number must show on the screen and as the exit status.
    EXPECT_TRUE(showsScreen(
        s, screenOf({expectedRow(DialogueText::parametersQuestion, "a"),
                     expectedRow(DialogueText::bulletMassPrompt, "0.01"),
                     expectedRow(DialogueText::pendulumMassPrompt, "1"),
                     expectedRow(DialogueText::radiusPrompt, "0.05"),
                     expectedRow(DialogueText::cordLengthPrompt, "1"), runTimeError(status), ""})));
    expectTerminalRestored(s);
    EXPECT_EQ(box.entries(), before) << "a temporary file was left behind";
}

// Run as nobody: root would write a read-only file anyway.
TEST(ParameterFileTest, AReadOnlyFileStopsWith5AndStays) {
    Sandbox box;
    box.writeFile(dataFile, typicalParameterFileByHand);
    // Only the write permissions are taken away; the file stays readable, so its content can be
    // compared after the run.
    box.setMode(dataFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    expectSaveRefused(box, kyvadlo(/*stdoutToFile=*/false, /*unprivileged=*/true), 5);
    EXPECT_EQ(box.readFile(dataFile), typicalParameterFileByHand);
}

// A directory cannot be opened for writing as a file, so the save meets an obstacle other than
// permissions and must end with the same status 5.
TEST(ParameterFileTest, ADirectoryOfThatNameStopsWith5AndStays) {
    Sandbox box;
    box.makeDirectory(dataFile);
    expectSaveRefused(box, kyvadlo(/*stdoutToFile=*/false, /*unprivileged=*/true), 5);
    EXPECT_TRUE(box.isDirectory(dataFile));
}

// A small file system of its own mounted on a folder, for as long as it lives.
class TmpfsMount {
public:
    // A failed mount does not throw: the reason is kept as text, read from errno before another
    // call can change it, and the owner has to ask mounted() before using the folder.
    TmpfsMount(const fs::path& at, const char* options) : at_(at) {
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0) {
            mounted_ = true;
        } else {
            error_ = std::strerror(errno);
        }
    }
    ~TmpfsMount() {
        if (mounted_) {
            // MNT_DETACH takes the mount out of the folder tree at once even if something still
            // uses it, where a plain unmount would fail as busy.
            umount2(at_.c_str(), MNT_DETACH);
        }
    }
    // A copy would unmount the same folder a second time, so there is none.
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string error_;
};

// Writes to `file` until its file system has no byte left.
void fillUp(const fs::path& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string block(4096, 'f');
    // A short write still counts as progress; the loop goes on until write reports an error, whose
    // errno is checked before close can overwrite it.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    close(fd);
}

TEST(ParameterFileTest, AFullDiskStopsWith101AndKeepsTheOldFile) {
    Sandbox box;
    // Declared after the sandbox, so it is unmounted before the sandbox goes. It must also come
    // before any file is written, because a mount hides what the folder held until then.
    const TmpfsMount disk(box.workDir(), "size=64k");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs for the full disk (" << disk.error()
                     << "); this needs root with CAP_SYS_ADMIN";
    }
    box.writeFile(dataFile, typicalParameterFileByHand);
    // The old file is written first, while there is room; the filler then takes what is left of
    // the 64 KiB, at most 16 blocks of 4096 bytes.
    fillUp(box.workDir() / "filler");
    expectSaveRefused(box, kyvadlo(), 101);
    EXPECT_EQ(box.readFile(dataFile), typicalParameterFileByHand);
}

}  // namespace
}  // namespace kyvadlo::e2e
