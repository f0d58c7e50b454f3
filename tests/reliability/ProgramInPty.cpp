/*
 * Starts a program on the slave side of a pseudo-terminal and feeds what it prints into a libvterm
 * screen, which the tests then search as text. The constructor sets up the emulator, the terminal
 * and the child process. From then on output moves only when pump reads the master, so the waiting
 * methods call it in their loops and the screen stands still between calls. Two separate facts
 * mark the end: ended_ says that reading the master has failed for good, ending_ holds what wait4
 * reported.
 */
#include "tests/reliability/ProgramInPty.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kyvadlo::reliability {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rows = 25;
constexpr int columns = 80;

// Reads errno, so it has to come straight after the call that failed.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Exit codes of the sanitizers, apart from every status of the program.
constexpr const char* asanOptions = "ASAN_OPTIONS=exitcode=86:abort_on_error=0";
constexpr const char* ubsanOptions = "UBSAN_OPTIONS=exitcode=87:print_stacktrace=1";
// The desktop libraries that the graph's window loads leave allocations
// behind at exit, which the leak check would count as the program's.
constexpr const char* withoutLeakCheck = ":detect_leaks=0";

// Ours, without what could give the program a display, another screen size
// or other sanitizer settings.
std::vector<std::string> environmentFor(const Start& start) {
    static const std::set<std::string> dropped = {
        "TERM",  "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
        "LINES", "COLUMNS", "ASAN_OPTIONS",    "UBSAN_OPTIONS"};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // An entry without an equals sign is compared whole, since substr then takes everything up
        // to the end.
        if (dropped.count(entry.substr(0, entry.find('='))) == 0) {
            env.push_back(entry);
        }
    }
    // The names added from here on were all dropped above, so none stands twice in the list and no
    // inherited value can win.
    env.emplace_back("TERM=xterm-256color");
    env.emplace_back(ubsanOptions);
    if (start.display.empty()) {
        env.emplace_back(asanOptions);
    } else {
        env.push_back("DISPLAY=" + start.display);
        env.push_back(std::string(asanOptions) + withoutLeakCheck);
    }
    return env;
}

// The result points into the given strings, which must outlive it and stay unchanged until execve.
// The null at the end is how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Runs in the forked child, hence plain write and _exit: exit would run the handlers and flush the
// buffers copied from the test process. errno is read first because write may change it. Once
// login_tty has succeeded, descriptor 2 is the terminal and the message shows up on the emulated
// screen. Status 127 is not among those isProgramStatus accepts.
[[noreturn]] void childFailed(const char* what) {
    const char* reason = std::strerror(errno);
    [[maybe_unused]] auto n1 = write(2, what, std::strlen(what));
    [[maybe_unused]] auto n2 = write(2, ": ", 2);
    [[maybe_unused]] auto n3 = write(2, reason, std::strlen(reason));
    _exit(127);
}

// The number of bytes follows from the size of the code point. For example 0x10D takes the middle
// branch: 0xC0 | 4 gives C4 and 0x80 | 0x0D gives 8D.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

std::string programPath() {
    return KYVADLO_PROGRAM;
}

bool sanitizedBuild() {
    return KYVADLO_PROGRAM_SANITIZED != 0;
}

// The sanitizer codes 86 and 87, the 127 of a failed start and the negative values for a killing
// signal are all outside this set.
bool isProgramStatus(int status) {
    static const std::set<int> statuses = {0, 1, 2, 5, 101, 106, 200, 205, 207, 255};
    return statuses.count(status) != 0;
}

// Returns once the child is forked, before it has necessarily printed anything. A failed execve
// does not throw here; it appears as text on the screen and as status 127.
ProgramInPty::ProgramInPty(const Sandbox& sandbox, const Start& start) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    // The emulator keeps this pointer for its replies, so the object must stay at its address.
    vterm_output_set_callback(vt_, &ProgramInPty::answer, this);

    // Everything the child needs is prepared before the fork, so that it has no strings to build
    // between fork and execve.
    std::vector<std::string> argv = {programPath()};
    std::vector<std::string> env = environmentFor(start);
    std::vector<char*> argvPtrs = pointers(argv);
    std::vector<char*> envPtrs = pointers(env);
    const std::string workDir = sandbox.workDir().string();
    if (start.unprivileged) {
        sandbox.handTo(e2e::nobodyUid, e2e::nobodyGid);
    }

    winsize window{};
    // Must equal the emulator's size, or the program would lay out its screen for other rows than
    // those read back.
    window.ws_row = rows;
    window.ws_col = columns;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &window) != 0) {
        fail("openpty");
    }
    // Taken before the fork, while the program cannot have changed anything yet; modesRestored
    // compares against this.
    if (tcgetattr(slave, &initialModes_) != 0) {
        fail("tcgetattr");
    }
    pid_ = fork();
    if (pid_ < 0) {
        fail("fork");
    }
    if (pid_ == 0) {
        // A copy left open in the child would keep the terminal alive after hangUp has closed
        // ours.
        close(master_);
        // Makes the child a session leader with the slave as its controlling terminal and as
        // descriptors 0 to 2. Without this a closed master would not reach it as SIGHUP.
        if (login_tty(slave) != 0) {
            childFailed("login_tty");
        }
        if (chdir(workDir.c_str()) != 0) {
            childFailed("chdir");
        }
        // The user goes last: after setuid the process no longer has the right to change its
        // groups.
        if (start.unprivileged && (setgroups(0, nullptr) != 0 || setgid(e2e::nobodyGid) != 0 ||
                                   setuid(e2e::nobodyUid) != 0)) {
            childFailed("becoming nobody");
        }
        execve(argvPtrs[0], argvPtrs.data(), envPtrs.data());
        childFailed(argvPtrs[0]);
    }
    // Our own copy of the slave would keep that side open, and pump would never see the read error
    // that sets ended_.
    close(slave);
    // pump reads until nothing is left and type writes as much as fits; both rely on calls that
    // return instead of blocking.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

ProgramInPty::~ProgramInPty() {
    if (!ending_ && pid_ > 0) {
        kill();
    }
    if (master_ >= 0) {
        close(master_);
    }
    // This frees the screen too, which belongs to the emulator.
    vterm_free(vt_);
}

void ProgramInPty::type(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0 && !ended_) {
        pollfd p{master_, POLLIN | POLLOUT, 0};
        if (poll(&p, 1, 1000) <= 0) {
            continue;
        }
        if (p.revents & POLLIN) {
            pump(0);
        }
        if (p.revents & POLLOUT) {
            const ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n > 0) {
                // A write may take only part of the bytes; the rest waits for the next round,
                // after any output has been read.
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;  // the program is gone; its end is checked elsewhere
            }
        }
        // A hang-up can come without POLLIN. pump then meets the read error and sets ended_, which
        // stops this loop from spinning.
        if (p.revents & (POLLHUP | POLLERR)) {
            pump(0);
        }
    }
}

// The timeout covers only the wait for the first output; after that everything available is read.
// With 0 it takes what is there and returns.
void ProgramInPty::pump(int timeoutMs) {
    if (ended_ || master_ < 0) {
        return;
    }
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) {
        return;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            // May call answer before it returns, when the output holds a query.
            vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        ended_ = true;  // EIO: nobody holds the terminal's other side any more
        return;
    }
}

testing::AssertionResult ProgramInPty::waitForText(std::string_view text,
                                                   std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The screen is looked at before the deadline and ended_, so text already present succeeds
    // even with a zero timeout, and so does text in the program's last output. It has to lie
    // within one row.
    while (!screenHolds(text)) {
        if (Clock::now() >= deadline || ended_) {
            return ::testing::AssertionFailure()
                   << "waited for \"" << text << "\""
                   << (ended_ ? " but the program ended" : " in vain") << "\n"
                   << screenDump();
        }
        pump(20);
    }
    return ::testing::AssertionSuccess();
}

// Each output restarts the count: with 300 ms of quiet, output after 200 ms moves the return to
// about 500 ms. A program that never pauses is read without limit.
void ProgramInPty::settle(std::chrono::milliseconds quiet) {
    auto lastOutput = Clock::now();
    while (!ended_ && master_ >= 0 && Clock::now() - lastOutput < quiet) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            pump(0);
            lastOutput = Clock::now();
        }
    }
}

void ProgramInPty::signal(int sig) {
    ::kill(pid_, sig);
}

// The kernel signals the hang-up to the session when the master closes. The -1 tells the other
// methods to leave the terminal alone, while the screen so far stays readable.
void ProgramInPty::hangUp() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

// A child can be waited for only once, so the result is kept and handed out again on later calls.
std::optional<Ending> ProgramInPty::reap(bool block) {
    if (ending_) {
        return ending_;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, block ? 0 : WNOHANG, &usage) == pid_) {
        // Exit code 2 gives 2, death by SIGKILL gives -9.
        ending_ = Ending{WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status),
                         seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
    }
    return ending_;
}

std::optional<Ending> ProgramInPty::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Output is read during the wait because a program blocked on a full terminal could not reach
    // its exit.
    while (!reap(false) && Clock::now() < deadline) {
        if (master_ >= 0 && !ended_) {
            pump(5);
        } else {
            std::this_thread::sleep_for(2ms);
        }
    }
    // What the program wrote last.
    if (ending_) {
        pump(0);
    }
    return ending_;
}

void ProgramInPty::kill() {
    if (!ending_) {
        ::kill(pid_, SIGKILL);
        // Blocking is fine here, as SIGKILL cannot be caught. A program that had already ended by
        // itself keeps its real status.
        reap(true);
    }
}

testing::AssertionResult ProgramInPty::modesRestored() const {
    termios now{};
    // On Linux the master reports the modes of the slave, so this works even after the program has
    // closed its side.
    if (master_ < 0 || tcgetattr(master_, &now) != 0) {
        return ::testing::AssertionFailure() << "cannot read the terminal's modes";
    }
    auto failure = ::testing::AssertionFailure() << "terminal modes differ from those at start:";
    bool same = true;
    const auto compare = [&](const char* name, tcflag_t before, tcflag_t after) {
        if (before != after) {
            same = false;
            failure << " " << name << std::hex << " 0x" << before << " -> 0x" << after << std::dec;
        }
    };
    compare("c_iflag", initialModes_.c_iflag, now.c_iflag);
    compare("c_oflag", initialModes_.c_oflag, now.c_oflag);
    compare("c_lflag", initialModes_.c_lflag, now.c_lflag);
    // Tested apart from the comparison, so it also fails if the terminal had no echo at the start.
    if ((now.c_lflag & ECHO) == 0) {
        same = false;
        failure << " (ECHO off)";
    }
    if ((now.c_lflag & ICANON) == 0) {
        same = false;
        failure << " (ICANON off)";
    }
    return same ? ::testing::AssertionSuccess() : failure;
}

std::string ProgramInPty::row(int n) const {
    std::string text;
    VTermScreenCell cell;
    for (int col = 0; col < columns; ++col) {
        // Rows count from 1 here and from 0 in libvterm.
        vterm_screen_get_cell(screen_, VTermPos{n - 1, col}, &cell);
        const std::uint32_t first = cell.chars[0];
        // An empty cell becomes a blank, so that text keeps its column. The value -1 marks the
        // second half of a wide character and adds nothing.
        if (first == 0) {
            text += ' ';
        } else if (first != static_cast<std::uint32_t>(-1)) {
            appendUtf8(text, first);
        }
    }
    // In a blank row the search finds nothing, npos + 1 wraps to 0 and the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool ProgramInPty::screenHolds(std::string_view text) const {
    for (int n = 1; n <= rows; ++n) {
        if (row(n).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string ProgramInPty::screenDump() const {
    std::ostringstream out;
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    out << "screen, cursor at row " << pos.row + 1 << ", column " << pos.col + 1 << ":\n";
    for (int n = 1; n <= rows; ++n) {
        out << (n < 10 ? " " : "") << n << "|" << row(n) << "\n";
    }
    return out.str();
}

double ProgramInPty::cpuSecondsSoFar() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command, which is in parentheses and may hold
    // blanks: state is field 3, utime and stime are fields 14 and 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    // The first word read is field 3, so n matches the field numbers. With 100 ticks a second,
    // utime 150 and stime 50 give 2.0 seconds.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n >= 14) {
            ticks += std::stoll(field);
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string ProgramInPty::processState() const {
    const std::string proc = "/proc/" + std::to_string(pid_) + "/";
    std::ostringstream out;
    std::ifstream status(proc + "status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("State:", 0) == 0 || line.rfind("SigPnd:", 0) == 0 ||
            line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigBlk:", 0) == 0) {
            out << line << "\n";
        }
    }
    std::ifstream wchan(proc + "wchan");
    std::string where;
    std::getline(wchan, where);
    // The system call it is in, by number (0 read, 7 poll, 35 nanosleep).
    std::ifstream syscall(proc + "syscall");
    std::string call;
    syscall >> call;
    out << "wchan: " << where << ", system call " << call << ", CPU " << cpuSecondsSoFar()
        << " s\n";
    return out.str();
}

// Asks less than modesRestored: only these two flags count, so it is of use while the program
// still runs. After hangUp it is false.
bool ProgramInPty::terminalGivenBack() const {
    termios now{};
    return master_ >= 0 && tcgetattr(master_, &now) == 0 && (now.c_lflag & ICANON) != 0 &&
           (now.c_lflag & ECHO) != 0;
}

// Called by libvterm from inside pump, so it must not wait for room: the reading that would let
// the program go on is further up the call stack.
void ProgramInPty::answer(const char* bytes, std::size_t length, void* self) {
    auto& program = *static_cast<ProgramInPty*>(self);
    while (length > 0 && program.master_ >= 0) {
        const ssize_t n = write(program.master_, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return;  // gone, or its input is full: a reply nobody reads
        }
    }
}

}  // namespace kyvadlo::reliability
