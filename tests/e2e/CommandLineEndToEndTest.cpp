// The real binary with arguments: results on standard output, messages on
// standard error, the exit status, and no terminal needed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace kyvadlo::e2e {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readAll(int fd) {
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0) {
            return text;
        }
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

// Runs the program in `folder` with `args` and the extra `environment`
// (NAME=VALUE), its standard input empty, and collects what it writes. The
// outputs are files, so neither can fill up and stall the other.
Finished runKyvadlo(const fs::path& folder, const std::vector<std::string>& args,
                    const std::vector<std::string>& environment = {}) {
    const fs::path outPath = folder / ".stdout";
    const fs::path errPath = folder / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Without a controlling terminal: the commands must not need one.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    std::vector<std::string> words{KYVADLO_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    // The locale of the test run stays out; each test sets its own.
    const auto isLocaleVariable = [](const std::string& entry) {
        for (const char* name : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="}) {
            if (entry.rfind(name, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!isLocaleVariable(*e)) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    Finished finished;
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, KYVADLO_BINARY, &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << KYVADLO_BINARY;
        return finished;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    for (auto [path, text] :
         {std::pair{outPath, &finished.out}, std::pair{errPath, &finished.err}}) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        *text = readAll(fd);
        ::close(fd);
        fs::remove(path);
    }
    return finished;
}

class CommandLineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kyvadlo-cli-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

TEST_F(CommandLineEndToEnd, VersionAndHelpWithoutATerminal) {
    const Finished version = runKyvadlo(folder_, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kyvadlo " KYVADLO_VERSION "\n");
    EXPECT_EQ(version.err, "");

    const Finished help = runKyvadlo(folder_, {"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("The ballistic pendulum.", 0), 0u) << help.out;

    const Finished czech = runKyvadlo(folder_, {"--help"}, {"LANG=cs_CZ.UTF-8"});
    EXPECT_NE(czech.out.find("Pouziti: kyvadlo"), std::string::npos) << czech.out;
}

TEST_F(CommandLineEndToEnd, UsageErrorOnStandardErrorWithStatusTwo) {
    const Finished run = runKyvadlo(folder_, {"--frobnicate"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kyvadlo: unknown option '--frobnicate'\nTry 'kyvadlo --help'.\n");

    const Finished czech = runKyvadlo(folder_, {"--frobnicate"}, {"LANGUAGE=cs", "LANG=C"});
    EXPECT_EQ(czech.err, "kyvadlo: neznama volba '--frobnicate'\nZkuste 'kyvadlo --help'.\n");
}

TEST_F(CommandLineEndToEnd, NoArgumentsStillMeanTheDialogue) {
    // Without a terminal the dialogue says so; the command line let it run.
    const Finished run = runKyvadlo(folder_, {});
    EXPECT_EQ(run.status, 254);
    EXPECT_EQ(run.err.rfind("kyvadlo: needs a terminal", 0), 0u) << run.err;
}

TEST_F(CommandLineEndToEnd, FailedWriteOfTheResultsIsNoSuccess) {
    // /dev/full takes nothing: the version cannot be written.
    const std::string command = std::string("'") + KYVADLO_BINARY + "' --version > /dev/full";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 101);
}

}  // namespace
}  // namespace kyvadlo::e2e
