#include "console/StreamTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "posix/WriteAll.h"

namespace kyvadlo {

namespace {

constexpr int inputFd = STDIN_FILENO;
constexpr int outputFd = STDOUT_FILENO;

// Whether both descriptors are the same terminal, which then shows each
// typed line, its line end included, where the output goes.
bool sameTerminal(int a, int b) {
    struct stat sa {};
    struct stat sb {};
    return isatty(a) && isatty(b) && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 &&
           sa.st_rdev == sb.st_rdev;
}

}  // namespace

std::unique_ptr<StreamTerminal> StreamTerminal::open(std::string& reason) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigset_t previousMask;
    sigprocmask(SIG_BLOCK, &signals, &previousMask);
    FileDescriptor signalFd(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!signalFd) {
        reason = std::string("cannot watch for signals: ") + std::strerror(errno);
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        return nullptr;
    }
    FileDescriptor terminalInput;
    if (isatty(inputFd)) {
        const char* name = ttyname(inputFd);
        terminalInput = FileDescriptor(
            name != nullptr ? ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) : -1);
        if (!terminalInput) {
            reason = std::string("cannot read the terminal: ") + std::strerror(errno);
            sigprocmask(SIG_SETMASK, &previousMask, nullptr);
            return nullptr;
        }
    }
    // An output with no reader, or a file beyond the file size limit (the
    // parameter file, an output redirected to a file), is a failed write
    // here, not the end of the process.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    return std::unique_ptr<StreamTerminal>(new StreamTerminal(
        std::move(signalFd), std::move(terminalInput), sameTerminal(inputFd, outputFd)));
}

StreamTerminal::StreamTerminal(FileDescriptor signalFd, FileDescriptor terminalInput,
                               bool echoesTypedLines)
    : signalFd_(std::move(signalFd)),
      terminalInput_(std::move(terminalInput)),
      inputFd_(terminalInput_ ? terminalInput_.get() : inputFd),
      inputIsTerminal_(static_cast<bool>(terminalInput_)),
      echoesTypedLines_(echoesTypedLines) {}

void StreamTerminal::write(std::string_view bytes) {
    if (lost_ || outputFailed_) {
        return;
    }
    const WriteOutcome written = writeAll(outputFd, bytes);
    if (written.whole(bytes)) {
        return;
    }
    if (written.error == EPIPE || written.error == EIO) {
        // A pipe whose reader has gone, a terminal hung up: as a hang-up.
        lost_ = true;
    } else {
        // A full disk, the file size limit, no output at all.
        outputFailed_ = true;
    }
}

PortEvents StreamTerminal::wait(int timeoutMs, bool wantInput) {
    PortEvents events;
    if (lost_ || outputFailed_) {
        events.lost = lost_;
        events.outputFailed = outputFailed_;
        return events;
    }
    // At the end of the input the next read says so at once.
    if (wantInput && inputEnded_) {
        events.inputReady = true;
        timeoutMs = 0;
    }
    std::array<pollfd, 2> fds{{{signalFd_.get(), POLLIN, 0}, {inputFd_, POLLIN, 0}}};
    const nfds_t count = wantInput && !inputEnded_ ? 2 : 1;
    if (poll(fds.data(), count, timeoutMs) < 0) {
        return events;  // EINTR from a stop and continue; the caller waits again
    }
    if (fds[0].revents & POLLIN) {
        signalfd_siginfo info{};
        while (::read(signalFd_.get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            if (info.ssi_signo == SIGINT) {
                events.interrupt = true;
            } else {
                events.terminateSignal = static_cast<int>(info.ssi_signo);
            }
        }
    }
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
        events.inputReady = true;
    }
    return events;
}

bool StreamTerminal::read(std::string& bytes) {
    if (inputEnded_) {
        return false;
    }
    pollfd p{inputFd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) {
        return true;
    }
    // A pipe says how much is there, so that the read never waits for more;
    // a file always has its next bytes or its end, and the terminal's own
    // descriptor never blocks.
    std::array<char, 4096> buffer;
    std::size_t want = buffer.size();
    int ready = 0;
    if (!terminalInput_ && ioctl(inputFd_, FIONREAD, &ready) == 0 && ready > 0) {
        want = std::min(want, static_cast<std::size_t>(ready));
    }
    const ssize_t n = ::read(inputFd_, buffer.data(), want);
    if (n > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return true;
    }
    inputEnded_ = true;
    return false;
}

std::int64_t StreamTerminal::nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

}  // namespace kyvadlo
