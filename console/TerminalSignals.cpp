#include "console/TerminalSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers need lock-free news");

#include "console/Endings.h"
#include "posix/AbruptEnd.h"

namespace kyvadlo::terminalSignals {

namespace {

constexpr std::string_view wrapAndCursorOn = "\x1b[?7h\x1b[?25h";
// CAN first: it ends a control sequence that a cut-off write left open, so
// that what follows is read as text; elsewhere terminals ignore it.
constexpr std::string_view cancelSequence = "\x18";
constexpr std::string_view breakEcho = "^C\r\n";

constexpr std::array crashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::array consoleSignals{SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGTSTP};
// Those whose default ends the process, apart from the crashes and the
// console's; the real-time signals join them at installation.
constexpr std::array endingSignals{
    SIGQUIT,   SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
    SIGXFSZ,   SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// What the handlers need: plain copies, set before they are installed, so
// that a handler calls only async-signal-safe functions on them.
int ttyFd = -1;
int urgentFd = -1;
int wakeRead = -1;
int wakeWrite = -1;
termios savedModes;
termios rawModes;
std::array<struct sigaction, crashSignals.size()> previousCrashActions;
bool handlersInstalled = false;

volatile sig_atomic_t terminalRaw = 0;  // the modes are ours, to give back
volatile sig_atomic_t waiting = 0;      // the console waits and takes news
volatile sig_atomic_t heldStatus = -1;
// Lock-free, so a handler may set them while the console takes them.
std::atomic<int> newsInterrupt{0};
std::atomic<int> newsTerminate{0};
std::atomic<int> newsRepaint{0};
// Set after a byte went into the wake pipe, so that the console reads the
// pipe only when there is something to drain. A byte written just before a
// look costs at most one early wake, never a wake that is missed.
std::atomic<int> wakeWritten{0};

void put(int fd, std::string_view bytes) {
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    }
}

void wake() {
    put(wakeWrite, "!");
    wakeWritten = 1;
}

void giveModesBack() {
    if (terminalRaw != 0) {
        put(urgentFd, wrapAndCursorOn);
        tcsetattr(ttyFd, TCSANOW, &savedModes);
    }
}

// On the way out no other handler may run: a stop and continue (Ctrl-Z on
// the terminal, cooked again) would set raw mode once more. `except` stays
// open, for a crash that must reach its default action.
void holdOffSignals(int except = 0) {
    sigset_t all;
    sigfillset(&all);
    if (except != 0) {
        sigdelset(&all, except);
    }
    sigprocmask(SIG_BLOCK, &all, nullptr);
}

[[noreturn]] void endWithBreak() {
    holdOffSignals();
    cleanUpForAbruptEnd();
    if (terminalRaw != 0) {
        tcflush(ttyFd, TCIFLUSH);
        put(urgentFd, cancelSequence);
        put(urgentFd, breakEcho);
    }
    giveModesBack();
    _exit(exitStatus::breakKey);
}

// The process goes on after a stop, perhaps with the modes a shell set
// meanwhile: raw again, and the whole screen painted anew.
void goOn() {
    if (terminalRaw != 0) {
        tcsetattr(ttyFd, TCSANOW, &rawModes);
        newsRepaint = 1;
        wake();
    }
}

void stop() {
    giveModesBack();
    struct sigaction ours {};
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTSTP, &byDefault, &ours);
    sigset_t stopOnly;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);
    // Stops here; in an orphaned process group the kernel ignores it.
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    goOn();
}

// A write of the program's own to a pipe without a reader or past the file
// size limit: the write fails with its error, which the caller reports.
bool fromOwnWrite(const siginfo_t* info) {
    return info != nullptr && info->si_code == SI_USER && info->si_pid == getpid();
}

void onConsoleSignal(int signal) {
    if (terminalRaw == 0) {
        if (heldStatus >= 0) {
            cleanUpForAbruptEnd();
            _exit(heldStatus);
        }
        return;  // the run is over; its status stands
    }
    if (waiting == 0) {
        if (signal == SIGINT) {
            endWithBreak();
        }
        endNow(exitStatus::ofSignal(signal));
    }
    if (signal == SIGINT) {
        newsInterrupt = 1;
    } else {
        newsTerminate = signal;
    }
    wake();
}

extern "C" void onSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    switch (signal) {
        case SIGWINCH:
            newsRepaint = 1;
            wake();
            break;
        case SIGCONT:
            goOn();
            break;
        case SIGTSTP:
            stop();
            break;
        case SIGINT:
        case SIGTERM:
        case SIGHUP:
            onConsoleSignal(signal);
            break;
        case SIGPIPE:
        case SIGXFSZ:
            if (!fromOwnWrite(info)) {
                endNow(exitStatus::ofSignal(signal));
            }
            break;
        default:
            endNow(exitStatus::ofSignal(signal));
    }
    errno = savedErrno;
}

extern "C" void onCrash(int signal) {
    holdOffSignals(signal);
    giveModesBack();
    // SA_RESETHAND made the default action current again.
    raise(signal);
}

// A library that ends the process with exit() (Xlib, SDL) gives back
// the modes too.
extern "C" void restoreAtExit() {
    giveModesBack();
}

void installHandlers() {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigset_t unblock;
    sigemptyset(&unblock);
    // A signal ignored from the start (nohup, a job started in the
    // background by a shell without job control) stays ignored. Each handler
    // is set and the old action read in one call, with every signal held
    // meanwhile: one that came for an ignored signal is thrown away when the
    // ignoring is put back, so none reaches a handler it should not. Half the
    // calls of asking first: about fifty system calls fewer at every start.
    sigset_t all;
    sigfillset(&all);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &all, &before);
    const auto take = [&](int signal) {
        struct sigaction found {};
        if (sigaction(signal, &action, &found) != 0) {
            return;
        }
        if (found.sa_handler == SIG_IGN) {
            sigaction(signal, &found, nullptr);
            return;
        }
        sigaddset(&unblock, signal);
    };
    for (const int signal : consoleSignals) {
        take(signal);
    }
    for (const int signal : endingSignals) {
        take(signal);
    }
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        take(signal);
    }
#endif
    // A parent may have left some blocked; they must reach the handlers.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    std::atexit(restoreAtExit);
    handlersInstalled = true;
}

void installCrashHandlers() {
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < crashSignals.size(); ++i) {
        sigaction(crashSignals[i], &action, &previousCrashActions[i]);
    }
}

void removeCrashHandlers() {
    for (std::size_t i = 0; i < crashSignals.size(); ++i) {
        sigaction(crashSignals[i], &previousCrashActions[i], nullptr);
    }
}

void closeWakePipe() {
    const int r = wakeRead;
    const int w = wakeWrite;
    wakeRead = -1;
    wakeWrite = -1;
    if (r >= 0) {
        ::close(r);
        ::close(w);
    }
}

}  // namespace

bool install(int tty, int urgent, const termios& saved, const termios& raw, std::string& reason) {
    std::array<int, 2> pipeFds{-1, -1};
    if (pipe2(pipeFds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        reason = std::string("cannot watch for signals: ") + std::strerror(errno);
        return false;
    }
    terminalRaw = 0;
    closeWakePipe();
    ttyFd = tty;
    urgentFd = urgent;
    savedModes = saved;
    rawModes = raw;
    wakeRead = pipeFds[0];
    wakeWrite = pipeFds[1];
    heldStatus = -1;
    newsInterrupt = 0;
    newsTerminate = 0;
    newsRepaint = 0;
    wakeWritten = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    terminalRaw = 1;
    if (!handlersInstalled) {
        installHandlers();
    }
    installCrashHandlers();
    return true;
}

int wakeFd() {
    return wakeRead;
}

bool newsPending() {
    return newsInterrupt.load() != 0 || newsTerminate.load() != 0 || newsRepaint.load() != 0;
}

void beginWait() {
    waiting = 1;
}

SignalNews endWait() {
    waiting = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (wakeWritten.exchange(0) != 0) {
        std::array<char, 64> drained{};
        while (::read(wakeRead, drained.data(), drained.size()) > 0) {
        }
    }
    SignalNews news;
    news.interrupt = newsInterrupt.exchange(0) != 0;
    news.terminateSignal = newsTerminate.exchange(0);
    news.repaint = newsRepaint.exchange(0) != 0;
    return news;
}

void terminalRestored() {
    if (terminalRaw != 0) {
        terminalRaw = 0;
        removeCrashHandlers();
    }
}

void restoreModes(int fd, const termios& saved) {
    sigset_t previous;
    sigprocmask(SIG_BLOCK, nullptr, &previous);
    holdOffSignals();
    tcsetattr(fd, TCSANOW, &saved);
    terminalRestored();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void holdStatus(int status) {
    heldStatus = status;
}

void release() {
    terminalRestored();
    closeWakePipe();
    ttyFd = -1;
    urgentFd = -1;
}

void endNow(int status) {
    holdOffSignals();
    cleanUpForAbruptEnd();
    if (terminalRaw != 0) {
        put(urgentFd, cancelSequence);
    }
    giveModesBack();
    _exit(status);
}

}  // namespace kyvadlo::terminalSignals
