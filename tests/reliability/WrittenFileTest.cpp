// Every file the program writes, as a careless or hostile environment
// leaves its place: a file size limit, a full disk, a link planted in a
// shared folder, a parameter file with a second name. A failure ends with
// its status and a message, and leaves the old file byte for byte and
// nothing beside it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/reliability/Outside.h"
#include "tests/support/ProgramInPty.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo::reliability {
namespace {

namespace fs = std::filesystem;

const std::string dataFile = "Kyvadlo.Dat";
const std::vector<std::string>& typical = typicalOptions;
// The plain dialogue: new values typed and saved, then the end from the menu.
const std::string plainSave = "n\na\n0.02\n2\n0.05\n1\n3\n";

std::vector<std::string> command(std::vector<std::string> words) {
    std::vector<std::string> argv{KYVADLO_BINARY};
    argv.insert(argv.end(), words.begin(), words.end());
    return argv;
}

std::vector<std::string> withTypical(const std::string& name, std::vector<std::string> rest) {
    std::vector<std::string> words{name};
    words.insert(words.end(), typical.begin(), typical.end());
    words.insert(words.end(), rest.begin(), rest.end());
    return command(words);
}

fs::path in(const Sandbox& sandbox, const std::string& name) {
    return sandbox.workDir() / name;
}

bool runsAsRoot() {
    return ::geteuid() == 0;
}

// Under `ulimit -f` a write beyond the limit is a failed write: status 101
// and a message, never SIGXFSZ (153) with none; the old file stays whole,
// in place (a second name) as well as replaced, and no new name is left.
TEST(FileSizeLimit, IsAFailedWriteThatKeepsTheOldFile) {
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::string input;
        rlim_t limit;            // bytes
        std::string file;        // the file written
        std::string before;      // its old contents; empty for none
        std::string secondName;  // a hard link to it made first; empty for none
        std::string message;     // on standard output or error
    };
    const std::string oldPicture(3000, 'p');
    const Case cases[] = {
        {"plain-mode save", command({"--plain"}), plainSave, 50, dataFile, typicalParameterFile, "",
         "Runtime error 101"},
        {"plain-mode save in place", command({"--plain"}), plainSave, 50, dataFile,
         typicalParameterFile, "Kyvadlo.Bak", "Runtime error 101"},
        {"graph --png, a new file", withTypical("graph", {"--vs", "300", "--png", "g.png"}), "",
         1000, "g.png", "", "", "g.png"},
        {"graph --png over an old picture", withTypical("graph", {"--vs", "300", "--png", "g.png"}),
         "", 1000, "g.png", oldPicture, "", "g.png"},
        {"graph --png, a picture with a second name",
         withTypical("graph", {"--vs", "300", "--png", "g.png"}), "", 1000, "g.png", oldPicture,
         "other.png", "g.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        sandbox.writeFile(dataFile, typicalParameterFile);
        if (!c.before.empty()) {
            sandbox.writeFile(c.file, c.before);
        }
        if (!c.secondName.empty()) {
            fs::create_hard_link(in(sandbox, c.file), in(sandbox, c.secondName));
        }
        const std::set<std::string> names = sandbox.entries();

        ChildSetting setting;
        setting.input = c.input;
        setting.fileSizeLimit = c.limit;
        const ChildEnding ending = runChild(sandbox.workDir(), c.argv, setting);
        EXPECT_EQ(ending.status, 101) << ending.out << ending.err;
        EXPECT_NE((ending.out + ending.err).find(c.message), std::string::npos)
            << ending.out << ending.err;
        EXPECT_EQ(sandbox.readFile(c.file).value_or(""), c.before);
        EXPECT_EQ(sandbox.entries(), names);
    }
}

// Results redirected to a file by the shell: the write that reaches the
// limit fails, and the command says so with 101.
TEST(FileSizeLimit, ResultsRedirectedToAFileEndWith101) {
    Sandbox sandbox;
    ChildSetting setting;
    setting.output = Output::file;
    setting.outputFile = "t.csv";
    setting.fileSizeLimit = 4096;
    const ChildEnding ending = runChild(
        sandbox.workDir(), withTypical("table", {"--vs", "1:1000:1", "--format", "csv"}), setting);
    EXPECT_EQ(ending.status, 101) << ending.err;
    EXPECT_NE(ending.err.find("(run-time error 101)"), std::string::npos) << ending.err;
}

// A full disk while a picture replaces an old one, or makes a new one: the
// old picture whole, and no new name.
TEST(FullDisk, APictureKeepsTheOldOneAndLeavesNothing) {
    if (!runsAsRoot()) {
        GTEST_SKIP() << "the full disk is a small tmpfs, which needs root";
    }
    Sandbox sandbox;
    SmallDisk disk(sandbox.workDir(), "256k");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.reason() << ")";
    }
    const std::string oldPicture(8192, 'p');
    sandbox.writeFile("old.png", oldPicture);
    disk.fill("filler");
    for (const std::string name : {"old.png", "new.png"}) {
        SCOPED_TRACE(name);
        const ChildEnding ending =
            runChild(sandbox.workDir(),
                     withTypical("swing", {"--vs", "300", "--png", name, "--scale", "10"}), {});
        EXPECT_EQ(ending.status, 101) << ending.err;
        EXPECT_NE(ending.err.find(name), std::string::npos) << ending.err;
        EXPECT_EQ(sandbox.readFile("old.png"), oldPicture);
        EXPECT_EQ(sandbox.entries(), (std::set<std::string>{"filler", "old.png"}));
    }
}

// In a sticky folder that anyone may write, a picture's name that another
// user planted as a link is not followed (status 5, the linked file as it
// was); root's own link is, and stays a link.
TEST(Links, APlantedLinkIsNotFollowedForAPicture) {
    if (!runsAsRoot()) {
        GTEST_SKIP() << "planting a link for another user to write through needs root";
    }
    struct Case {
        const char* name;
        uid_t linkOwner;
        int status;
    };
    const Case cases[] = {{"nobody's link to root's file", e2e::nobodyUid, 5},
                          {"root's own link", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        sandbox.writeFile("Secret", "root's own");
        ASSERT_EQ(::chmod(in(sandbox, "Secret").c_str(), 0600), 0);
        fs::create_symlink("Secret", in(sandbox, "graph.png"));
        ASSERT_EQ(::lchown(in(sandbox, "graph.png").c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chmod(sandbox.workDir().c_str(), 01777), 0);

        const ChildEnding ending = runChild(
            sandbox.workDir(), withTypical("graph", {"--vs", "300", "--png", "graph.png"}), {});
        EXPECT_EQ(ending.status, c.status) << ending.err;
        EXPECT_TRUE(fs::is_symlink(in(sandbox, "graph.png")));
        const std::string secret = sandbox.readFile("Secret").value_or("");
        if (c.status == 0) {
            EXPECT_EQ(secret.substr(1, 3), "PNG");
        } else {
            EXPECT_EQ(secret, "root's own");
        }
        EXPECT_EQ(sandbox.entries(), (std::set<std::string>{"Secret", "graph.png"}));
    }
}

}  // namespace
}  // namespace kyvadlo::reliability
