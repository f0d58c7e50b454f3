/*
 * Starts a program with posix_spawn, its standard streams tied to files, waits for it and returns
 * its status and what it wrote. The input is written before the start and the output read after
 * the end, so the two sides need no pumping in between. The stream files are removed once they
 * have been read.
 */
#include "tests/support/PipedRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/ScratchFolder.h"

extern char** environ;

namespace kyvadlo::e2e {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

PipedRun runPiped(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                  std::string_view input, const std::vector<std::string>& environment) {
    // The streams lie beside the folder, so that the program's folder holds
    // only what it makes itself.
    const std::filesystem::path base = folder.parent_path() / (folder.filename().string() + ".");
    // A folder /tmp/x/run gives /tmp/x/run.stdin, and likewise for the other two.
    const std::filesystem::path inPath = base.string() + "stdin";
    const std::filesystem::path outPath = base.string() + "stdout";
    const std::filesystem::path errPath = base.string() + "stderr";
    // The temporary stream closes at the end of this statement, so the input is complete before
    // the program opens it.
    std::ofstream(inPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The actions run in the order they were added, so the stream paths above are opened before
    // the folder changes.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    // No display, terminal type or locale of ours: the run sees only what
    // the test gives it.
    const auto ours = [](std::string_view entry) {
        // The equals sign belongs to the match: TERM= drops TERM but keeps TERMINFO.
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "TERM=", "LANGUAGE=", "LC_ALL=",
                                 "LC_MESSAGES=", "LANG="}) {
            if (entry.starts_with(name)) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!ours(*e)) {
            env.emplace_back(*e);
        }
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    // The pointers lead into the strings of env, so env must be complete by now and stay unchanged
    // until the spawn.
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args) {
        argp.push_back(a.data());
    }
    argp.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns the error number itself and leaves pid unusable on failure, hence the
    // check before waitpid.
    const int failed = posix_spawn(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + argv.front());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    PipedRun run;
    // An exit with 3 gives 3; a death by SIGKILL gives -9.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    std::filesystem::remove(inPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

PipedRun runPipedInScratch(std::string_view purpose, const std::vector<std::string>& argv,
                           std::string_view input) {
    // Must outlive the run. The program's folder lies one level down, so that the stream files
    // beside it are still inside the scratch folder.
    const testing::ScratchFolder scratch(purpose);
    const std::filesystem::path folder = scratch.path() / "run";
    std::filesystem::create_directory(folder);
    return runPiped(folder, argv, input);
}

}  // namespace kyvadlo::e2e
