/*
 * Runs an Xvfb process for as long as an object lives and learns from it which display it took.
 * The constructor forks; the child becomes the server and writes its display number into a pipe,
 * while the parent waits up to 20 seconds for it. A failure throws nothing but leaves the display
 * name empty, which running() reports. The destructor stops and reaps the child, even one that
 * never gave a number.
 */
#include "tests/support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace kyvadlo::testing {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<std::string> XvfbServer::executable() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/Xvfb";
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

XvfbServer::XvfbServer(const std::string& executable) {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // Never left behind, however the process that started it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        close(fds[0]);
        // The write end stays open across exec, so its number is all the server needs.
        const std::string fd = std::to_string(fds[1]);
        // -displayfd: the server takes the first free display number and
        // writes it there once it accepts connections.
        execl(executable.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves out the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // With this copy open, the parent would never see the end of the pipe when the server dies.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // The number may come in pieces, so only the newline completes it: "9" and then "9\n" make
    // ":99".
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (const auto end = number.find('\n'); end != std::string::npos && end > 0) {
        display_ = std::string(":").append(number, 0, end);
    }
}

XvfbServer::~XvfbServer() {
    // Without a child pid_ is -1, and kill(-1) would signal every process it may.
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // Zero means the child still runs; any other result ends the loop, with the child reaped if it
    // has exited.
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace kyvadlo::testing
