/*
 * Runs a program as a child process under chosen streams and a file size limit, and collects what
 * it wrote, how it ended and its peak memory. runChild prepares the input file, the pipes and the
 * argument array before the fork; the child then rearranges its descriptors, signals and limit,
 * and executes the program. The parent drains both pipes until they end or the deadline passes,
 * and only then reaps the child. Separately, a small tmpfs can be mounted over a folder and
 * filled, so that writes there run out of space.
 */
#include "tests/reliability/Outside.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

namespace kyvadlo::reliability {

namespace {

constexpr std::chrono::seconds patience{20};

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeChild(const std::filesystem::path& folder, const ChildSetting& setting,
                              const std::string& inputPath, int outWrite, int errWrite,
                              char* const* argv) {
    ::setsid();
    // Comes before the opens below, so that a relative `outputFile` lands in the folder. A setup
    // failure here or at the input ends the child with 126, which the parent reports like a status
    // of the program.
    if (::chdir(folder.c_str()) != 0) {
        ::_exit(126);
    }
    if (setting.inputClosed) {
        ::close(0);
    } else {
        const int in = ::open(inputPath.c_str(), O_RDONLY);
        if (in < 0 || ::dup2(in, 0) < 0) {
            ::_exit(126);
        }
        ::close(in);
    }
    int out = -1;
    switch (setting.output) {
        case Output::pipe:
            out = outWrite;
            break;
        case Output::file:
            out = ::open(setting.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            break;
        case Output::full:
            out = ::open("/dev/full", O_WRONLY);
            break;
        case Output::closed:
            break;
    }
    // A negative `out` stands for the closed case and also for a file that could not be opened:
    // both start the program without descriptor 1.
    if (out >= 0) {
        ::dup2(out, 1);
    } else {
        ::close(1);
    }
    ::dup2(errWrite, 2);
    // The copies made by dup2 do not carry close-on-exec, so 0 to 2 survive the exec; this loop
    // drops what else was inherited below 1024.
    for (int fd = 3; fd < 1024; ++fd) {
        ::close(fd);
    }
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    // Ignored signals and the signal mask both outlive an exec, so each is reset here. The calls
    // for SIGKILL and SIGSTOP fail harmlessly.
    for (int s = 1; s < NSIG; ++s) {
        ::sigaction(s, &deflt, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = setting.fileSizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::execv(argv[0], argv);
    ::_exit(127);
}

}  // namespace

SmallDisk::SmallDisk(const std::filesystem::path& where, const std::string& size) : where_(where) {
    const std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        reason_ = std::strerror(errno);
    }
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        ::umount2(where_.c_str(), MNT_DETACH);
    }
}

void SmallDisk::fill(const std::string& name) const {
    std::ofstream out(where_ / name, std::ios::binary);
    const std::string block(4096, 'x');
    // Flushing each block brings a failed write to light at once: the stream turns bad and the
    // next write ends the loop.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        out.flush();
    }
}

ChildEnding runChild(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                     const ChildSetting& setting) {
    // The input lies beside the folder, not in it (`/tmp/w` gives `/tmp/w.stdin`), so a listing of
    // the folder does not show it.
    const std::string inputPath =
        setting.inputFile.empty() ? folder.string() + ".stdin" : setting.inputFile;
    if (setting.inputFile.empty()) {
        std::ofstream(inputPath, std::ios::binary) << setting.input;
    }
    std::array<int, 2> out{};
    std::array<int, 2> err{};
    if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0) {
        return {};
    }
    // Built before the fork because allocating is not async-signal-safe. `argp` points into these
    // strings, so `args` must stay unchanged until the exec.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args) {
        argp.push_back(a.data());
    }
    argp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeChild(folder, setting, inputPath, out[1], err[1], argp.data());
    }
    ::close(out[1]);
    ::close(err[1]);
    ChildEnding ending;
    std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
    std::array<std::string*, 2> into{&ending.out, &ending.err};
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int open = 2;
    bool late = false;
    while (open > 0 && !late) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 ||
            ::poll(fds.data(), fds.size(), static_cast<int>(left.count())) == 0) {
            late = true;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // poll skips a negative descriptor and leaves its revents at 0, so a finished pipe
            // stays in its slot and the indexes still match `into`.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                into[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& p : fds) {
        if (p.fd >= 0) {
            ::close(p.fd);
        }
    }
    if (late) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ending.peakKiB = usage.ru_maxrss;
    if (setting.inputFile.empty()) {
        std::filesystem::remove(inputPath);
    }
    // Tested first, so that a run killed at the deadline gives -1 and not 137 (128 + 9).
    if (late) {
        ending.status = -1;
    } else if (WIFEXITED(status)) {
        ending.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ending.status = 128 + WTERMSIG(status);
    }
    return ending;
}

}  // namespace kyvadlo::reliability
