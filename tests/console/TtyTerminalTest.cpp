#include "console/TtyTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>

#include "console/Console.h"
#include "console/Screen.h"

namespace kyvadlo {
namespace {

// A pseudo-terminal with a child process that has it as its controlling
// terminal. The child's checks end in its exit status; the parent plays the
// user at the master side. Every wait has a generous limit, so that a fault
// fails the test instead of hanging it.
class PtySession {
public:
    // Status codes the child uses to say which check failed.
    static constexpr int ok = 0;

    explicit PtySession(const std::function<int()>& child) {
        winsize size{};
        size.ws_col = 100;
        size.ws_row = 30;
        termios cooked{};
        cfmakeraw(&cooked);
        cooked.c_iflag |= ICRNL | IXON;
        cooked.c_oflag |= OPOST | ONLCR;
        cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
        cooked.c_cc[VINTR] = 3;
        cooked.c_cc[VQUIT] = 28;
        cooked.c_cc[VSUSP] = 26;
        cooked.c_cc[VMIN] = 1;
        if (openpty(&master_, &slave_, nullptr, &cooked, &size) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        cooked_ = cooked;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(master_);
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            _exit(child());
        }
    }
    ~PtySession() {
        if (master_ >= 0) {
            ::close(master_);
        }
        if (slave_ >= 0) {
            ::close(slave_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void type(std::string_view bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads what the child wrote until `wanted` has appeared; all of it.
    std::string readUntil(std::string_view wanted) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (output_.find(wanted) == std::string::npos &&
               std::chrono::steady_clock::now() < limit) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n <= 0) {
                    break;
                }
                output_.append(buf, static_cast<std::size_t>(n));
            }
        }
        return output_;
    }
    // The child's exit: its status code, or 1000 + signal when one killed it.
    int finish() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            readUntil("");  // keeps the child's writes from blocking
            if (std::chrono::steady_clock::now() > limit) {
                return -1;
            }
            usleep(10'000);
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    void hangUp() {
        ::close(master_);
        master_ = -1;
    }
    const termios& cookedModes() const { return cooked_; }
    termios slaveModes() const {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    termios cooked_{};
    std::string output_;
};

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cc[VSUSP] == b.c_cc[VSUSP] && a.c_cc[VQUIT] == b.c_cc[VQUIT] &&
           a.c_cc[VMIN] == b.c_cc[VMIN];
}

std::unique_ptr<TtyTerminal> openOrExit() {
    std::string reason;
    auto tty = TtyTerminal::open(reason);
    if (!tty) {
        _exit(90);
    }
    return tty;
}

int queuedBytes(int fd) {
    int n = 0;
    ioctl(fd, FIONREAD, &n);
    return n;
}

TEST(TtyTerminal, SetsRawModeAndRestoresTheModesItFound) {
    PtySession pty([] {
        auto tty = openOrExit();
        termios t{};
        const int fd = ::open("/dev/tty", O_RDWR);
        tcgetattr(fd, &t);
        if ((t.c_lflag & (ICANON | ECHO)) != 0 || (t.c_oflag & OPOST) != 0 ||
            (t.c_iflag & ICRNL) != 0) {
            return 10;
        }
        if ((t.c_lflag & ISIG) == 0 || t.c_cc[VINTR] != 3) {
            return 11;
        }
        if (t.c_cc[VSUSP] != _POSIX_VDISABLE || t.c_cc[VQUIT] != _POSIX_VDISABLE) {
            return 12;
        }
        if (tty->size().columns != 100 || tty->size().rows != 30) {
            return 13;
        }
        tty->write("ready\n");
        // Ctrl-Z, Ctrl-\ and Enter come as plain bytes.
        std::string bytes;
        while (bytes.size() < 3) {
            const PortEvents e = tty->wait(10'000, true);
            if (!e.inputReady || !tty->read(bytes)) {
                return 14;
            }
        }
        if (bytes != "\x1a\x1c\r") {
            return 15;
        }
        tty->write("more\n");
        while (queuedBytes(fd) < 2) {
            tty->wait(100, false);
        }
        tty->restore();
        // Keys nobody read stay queued for the next reader.
        return queuedBytes(fd) == 2 ? 0 : 16;
    });
    EXPECT_NE(pty.readUntil("ready\n").find("ready\n"), std::string::npos);
    pty.type("\x1a\x1c\r");
    const std::string out = pty.readUntil("more\n");
    EXPECT_EQ(out.find("ready\r\n"), std::string::npos) << "output processing is off";
    pty.type("zz");
    EXPECT_NE(pty.readUntil("\x1b[?7h\x1b[?25h").find("\x1b[?7h\x1b[?25h"), std::string::npos)
        << "the restore turns autowrap and the cursor back on";
    EXPECT_EQ(pty.finish(), 0);
    EXPECT_TRUE(sameModes(pty.slaveModes(), pty.cookedModes()));
}

TEST(TtyTerminal, WithoutAControllingTerminalOpenGivesAReason) {
    PtySession pty([] {
        // A new session has no controlling terminal.
        if (fork() == 0) {
            setsid();
            std::string reason;
            auto tty = TtyTerminal::open(reason);
            _exit(tty == nullptr && !reason.empty() ? 0 : 20);
        }
        int status = 0;
        wait(&status);
        return WEXITSTATUS(status);
    });
    EXPECT_EQ(pty.finish(), 0);
}

// Ctrl-C at the keyboard raises SIGINT; the console finds it while a line is
// typed, shows "^C" and throws away the keys typed after it.
TEST(TtyTerminal, CtrlCWhileALineIsTypedBreaksAndDiscardsTheKeys) {
    PtySession pty([] {
        auto tty = openOrExit();
        Console console(*tty);
        console.writePrompt("vs:");
        try {
            console.input().peek();
        } catch (const BreakExit&) {
            tty->restore(/*discardInput=*/true);
            const int fd = ::open("/dev/tty", O_RDWR);
            if (console.screen().row(1) != "vs:12^C") {
                return 31;
            }
            return queuedBytes(fd) == 0 ? 0 : 32;
        }
        return 30;
    });
    pty.readUntil("vs:");
    pty.type("12");
    pty.readUntil("12");
    pty.type(
        "\x03"
        "34\r");
    const std::string out = pty.readUntil("^C");
    EXPECT_NE(out.find("^C"), std::string::npos);
    // Between two waits (while the echo is painted) the signal's handler
    // ends the process itself, "^C" written and the status the break's.
    const int status = pty.finish();
    EXPECT_TRUE(status == 0 || status == 255) << status;
}

TEST(TtyTerminal, AHangUpEndsAWaitAtOnce) {
    PtySession pty([] {
        auto tty = openOrExit();
        Console console(*tty);
        console.writePrompt("?");
        try {
            console.waitForKey();
            console.getKeyCode();
        } catch (const TerminalLost&) {
            return 0;
        } catch (const SignalExit& e) {
            return e.signal == SIGHUP ? 0 : 41;
        }
        return 40;
    });
    pty.readUntil("?");
    pty.hangUp();
    // The SIGHUP of the hang-up may come between two waits, where its
    // handler ends the process itself with 128 + SIGHUP.
    const int status = pty.finish();
    EXPECT_TRUE(status == 0 || status == 128 + SIGHUP) << status;
}

TEST(TtyTerminal, ACrashRestoresTheModesBeforeTheProcessDies) {
    PtySession pty([] {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        auto tty = openOrExit();
        tty->write("up\n");
        raise(SIGFPE);
        return 50;
    });
    pty.readUntil("up\n");
    EXPECT_EQ(pty.finish(), 1000 + SIGFPE);
    EXPECT_TRUE(sameModes(pty.slaveModes(), pty.cookedModes()));
}

}  // namespace
}  // namespace kyvadlo
