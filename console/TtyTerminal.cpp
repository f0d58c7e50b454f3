#include "console/TtyTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "console/TerminalSignals.h"
#include "posix/WriteAll.h"

namespace kyvadlo {

namespace {

constexpr std::string_view wrapAndCursorOn = "\x1b[?7h\x1b[?25h";
termios rawModes(termios t) {
    // Without ICRNL the Enter key arrives as 13, not 10; without IXON Ctrl-S and Ctrl-Q arrive as
    // bytes instead of halting output.
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    // With a minimum of one byte, an empty queue gives EAGAIN on the non-blocking descriptor, not
    // 0, which read() takes for a lost terminal.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    // ISIG stays on for Ctrl-C, so the suspend and quit characters have to be switched off one by
    // one.
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    return t;
}

TerminalSize sizeOf(int fd) {
    winsize w{};
    // A terminal that doesn't know its size can succeed with 0 columns or rows, so zero counts as
    // failure too.
    if (ioctl(fd, TIOCGWINSZ, &w) != 0 || w.ws_col == 0 || w.ws_row == 0) {
        return fallbackTerminalSize;
    }
    return TerminalSize{w.ws_col, w.ws_row};
}

TerminalGeometry geometryOf(int fd, TerminalSize fallback) {
    winsize w{};
    if (ioctl(fd, TIOCGWINSZ, &w) != 0 || w.ws_col == 0 || w.ws_row == 0) {
        return TerminalGeometry{fallback.columns, fallback.rows, 0, 0};
    }
    return TerminalGeometry{w.ws_col, w.ws_row, w.ws_xpixel, w.ws_ypixel};
}

// Call it straight after the failing call, before anything else can change errno.
std::string failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::unique_ptr<TtyTerminal> TtyTerminal::open(std::string& reason, bool* absent) {
    FileDescriptor fd(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        reason = failure("no controlling terminal (/dev/tty)");
        if (absent != nullptr) {
            *absent = true;
        }
        return nullptr;
    }
    // A descriptor of its own for reading: the typed bytes that poll reported
    // can be gone by the read (a Ctrl-C flushes them), and a blocking read
    // would then wait where no signal can end it. The signal handlers write
    // through it too, so that the modes come back even when the terminal has
    // stopped reading.
    FileDescriptor readFd(::open("/dev/tty", O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!readFd) {
        reason = failure("cannot read the terminal (/dev/tty)");
        return nullptr;
    }
    termios saved{};
    if (tcgetattr(fd.get(), &saved) != 0) {
        reason = failure("cannot read the terminal modes");
        return nullptr;
    }
    const termios raw = rawModes(saved);
    if (!terminalSignals::install(fd.get(), readFd.get(), saved, raw, reason)) {
        return nullptr;
    }
    if (tcsetattr(fd.get(), TCSANOW, &raw) != 0) {
        reason = failure("cannot set the terminal modes");
        terminalSignals::release();
        return nullptr;
    }
    const TerminalSize size = sizeOf(fd.get());
    return std::unique_ptr<TtyTerminal>(
        new TtyTerminal(std::move(fd), std::move(readFd), saved, size));
}

TtyTerminal::TtyTerminal(FileDescriptor fd, FileDescriptor readFd, const termios& saved,
                         TerminalSize size)
    : fd_(std::move(fd)), readFd_(std::move(readFd)), saved_(saved), size_(size) {}

// A late Ctrl-C must not change the exit status: the handlers stay and,
// with no terminal left, let it pass.
TtyTerminal::~TtyTerminal() {
    // Both calls need the descriptors, or their numbers, still valid; the members close only after
    // this body.
    restore();
    terminalSignals::release();
}

void TtyTerminal::restore(bool discardInput) {
    if (restored_) {
        return;
    }
    restored_ = true;
    if (!lost_) {
        write(wrapAndCursorOn);
    }
    if (discardInput) {
        tcflush(fd_.get(), TCIFLUSH);
    }
    // Done even when the terminal is lost, since it also tells the handlers that the modes are no
    // longer theirs to restore.
    terminalSignals::restoreModes(fd_.get(), saved_);
}

void TtyTerminal::holdStatus(int status) {
    terminalSignals::holdStatus(status);
}

void TtyTerminal::write(std::string_view bytes) {
    if (!lost_ && !writeAll(fd_.get(), bytes).whole(bytes)) {
        lost_ = true;
    }
}

PortEvents TtyTerminal::wait(int timeoutMs, bool wantInput) {
    PortEvents events;
    if (lost_) {
        events.lost = true;
        return events;
    }
    // A look without waiting, asking nothing of the input (the one after
    // every console write), has only the handlers' news to report: a signal
    // outside a wait acts on the spot, and a hang-up shows at the next wait
    // that asks for input or blocks. So it costs no system call.
    if (timeoutMs == 0 && !wantInput && !terminalSignals::newsPending()) {
        return events;
    }
    // Without wantInput the terminal is still polled: a hang-up is reported
    // whatever the events asked for.
    std::array<pollfd, 2> fds{{{readFd_.get(), static_cast<short>(wantInput ? POLLIN : 0), 0},
                               {terminalSignals::wakeFd(), POLLIN, 0}}};
    terminalSignals::beginWait();
    const int ready = poll(fds.data(), fds.size(), timeoutMs);
    // Taken whatever poll says: a signal may have come just after it.
    const SignalNews news = terminalSignals::endWait();
    events.interrupt = news.interrupt;
    events.terminateSignal = news.terminateSignal;
    events.resized = news.repaint;
    if (ready < 0) {
        return events;  // EINTR: a signal, whose news is taken
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        lost_ = true;
        events.lost = true;
    } else if (fds[0].revents & POLLIN) {
        events.inputReady = true;
    }
    return events;
}

bool TtyTerminal::read(std::string& bytes) {
    if (lost_) {
        return false;
    }
    pollfd p{readFd_.get(), POLLIN, 0};
    // Nothing to read is no failure: the result is true with `bytes` unchanged, so true doesn't
    // promise new input.
    if (poll(&p, 1, 0) <= 0) {
        return true;
    }
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        lost_ = true;
        return false;
    }
    std::array<char, 4096> buffer;
    const ssize_t n = ::read(readFd_.get(), buffer.data(), buffer.size());
    if (n > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return true;
    }
    // End of input (n = 0) counts as a lost terminal, like an unexpected error.
    lost_ = true;
    return false;
}

TerminalGeometry TtyTerminal::geometry() const {
    return geometryOf(fd_.get(), size_);
}

void TtyTerminal::discardInput() {
    tcflush(fd_.get(), TCIFLUSH);
}

std::int64_t TtyTerminal::nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // 5 s and 250,000,000 ns give 5250. The monotonic clock keeps deadlines steady when the system
    // time is set.
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

}  // namespace kyvadlo
