/*
 * Runs a program in a pseudo-terminal and keeps the picture its output paints, so that a test can
 * type, wait for text, send signals, resize the window or hang up. A Sandbox supplies the scratch
 * working folder, and the session forks the program there. pump() carries output from the master
 * side into libvterm and output_, and the emulator's answers return through writeReply(). Output
 * moves only while a call pumps it, so the waiting calls alternate pump() with their own check.
 * reap() collects the program's end once and keeps it in ending_, which the calls that wait for
 * the end share.
 */
#include "tests/support/PtySession.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/ScratchFolder.h"

extern char** environ;

namespace kyvadlo::e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::ostream& operator<<(std::ostream& out, const Cursor& c) {
    return out << "(row " << c.row << ", col " << c.col << ")";
}

namespace {

// Reads errno, so it has to be called straight after the call that failed.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Encodes one code point in one to four bytes: the first byte carries the length and the top bits,
// each further byte six bits more. For 0xE1 the second branch gives 0xC3 (0xC0 | 3) and 0xA1 (0x80
// | 0x21).
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// An entry without an equals sign counts as a name as a whole, since find then gives npos.
std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// The environment of the program: ours, with the terminal type fixed and
// without anything that could give it a graphical display or a screen size
// other than the window's; then the launch's own entries, each in place of
// ours of the same name.
std::vector<std::string> programEnvironment(const std::vector<std::string>& extra) {
    // A name must go from our environment before the launch's entry of that name is added;
    // otherwise the program would get both.
    std::set<std::string> dropped = {"TERM",  "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                     "LINES", "COLUMNS"};
    for (const std::string& entry : extra) {
        dropped.insert(nameOf(entry));
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (dropped.count(nameOf(entry)) == 0) {
            env.push_back(entry);
        }
    }
    // The fixed terminal type is a default: a TERM among the launch's entries takes its place.
    if (std::none_of(extra.begin(), extra.end(),
                     [](const std::string& entry) { return nameOf(entry) == "TERM"; })) {
        env.emplace_back("TERM=xterm-256color");
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The null-terminated array that execve wants. The pointers lead into `strings`, which must
// outlive the result and not change while it is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Reports a failed step of the child and ends it. The reason is taken first, because write may
// change errno. write and _exit are used so that stream buffers and exit handlers copied from the
// test by the fork are not run a second time. After login_tty descriptor 2 is the pseudo-terminal,
// so the message turns up on the session's screen.
void childFailed(const char* what) {
    const char* reason = std::strerror(errno);
    [[maybe_unused]] auto n1 = write(2, what, std::strlen(what));
    [[maybe_unused]] auto n2 = write(2, ": ", 2);
    [[maybe_unused]] auto n3 = write(2, reason, std::strlen(reason));
    _exit(127);
}

// Where a descriptor for the program's standard output waits while
// login_tty sets up 0 to 2; above any that the pty or the test hold.
constexpr int stdoutCarrier = 100;

// The child's part for Launch::ownProcessGroup: starts the program in a
// group of its own in the foreground, tells its number, and ends as it
// ends. A stop of the program leaves this parent waiting.
[[noreturn]] void waitAsAShell(int pidPipe, std::vector<char*>& argv, std::vector<char*>& env) {
    const pid_t program = fork();
    if (program < 0) {
        childFailed("fork");
    }
    if (program == 0) {
        // Parent and child both set the group, because either may run first after the fork;
        // whichever comes second changes nothing.
        setpgid(0, 0);
        execve(argv[0], argv.data(), env.data());
        childFailed(argv[0]);
    }
    setpgid(program, program);
    // From the next line on this process is in the background, where terminal calls could stop it
    // with SIGTTOU. It is ignored only after the fork, so that the program does not inherit the
    // setting.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(0, program);
    // The session reads this number to know where to send its signals.
    [[maybe_unused]] const ssize_t n = write(pidPipe, &program, sizeof program);
    close(pidPipe);
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    // Dies by the same signal as the program, so that the session's wait4 sees the death itself
    // and not an ordinary exit. The default action is restored first, since an ignored signal such
    // as SIGTTOU would not kill.
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

// ---- Sandbox ----

struct Sandbox::Scratch {
    kyvadlo::testing::ScratchFolder folder{"e2e"};
};

// base_ is taken from scratch_, so scratch_ has to be declared before it. The program works in
// work_, while its redirected output and any copy of it lie one level up and so stay out of
// entries().
Sandbox::Sandbox() : scratch_(std::make_unique<Scratch>()), base_(scratch_->folder.path()) {
    work_ = base_ / "work";
    stdout_ = base_ / "stdout.txt";
    fs::create_directory(work_);
    // Others must reach the working directory when the program runs as nobody.
    fs::permissions(base_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
}

// Defined here because destroying scratch_ needs the complete Scratch type.
Sandbox::~Sandbox() = default;

void Sandbox::writeFile(const std::string& name, std::string_view bytes) const {
    std::ofstream out(work_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out write errors while they can still be thrown; the destructor would drop
    // them. A file that could not be opened fails here too.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + (work_ / name).string());
    }
}

void Sandbox::makeDirectory(const std::string& name) const {
    fs::create_directory(work_ / name);
}

void Sandbox::setMode(const std::string& name, fs::perms mode) const {
    fs::permissions(work_ / name, mode);
}

std::optional<std::string> Sandbox::readFile(const std::string& name) const {
    const fs::path path = work_ / name;
    // Keeps a missing file (none) apart from an empty one (an empty string), and avoids opening a
    // FIFO, which could block.
    if (!fs::is_regular_file(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Sandbox::isDirectory(const std::string& name) const {
    return fs::is_directory(work_ / name);
}

std::set<std::string> Sandbox::entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(work_)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Empty as well when no launch has sent its output to the file, since a file that cannot be opened
// yields no bytes.
std::string Sandbox::standardOutput() const {
    std::ifstream in(stdout_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Gives the working folder and its contents to another user, which takes root. lchown changes a
// symbolic link itself and not the file it points to. base_ keeps its owner.
void Sandbox::handTo(uid_t uid, gid_t gid) const {
    if (chown(work_.c_str(), uid, gid) != 0) {
        fail("chown " + work_.string());
    }
    for (const auto& entry : fs::recursive_directory_iterator(work_)) {
        if (lchown(entry.path().c_str(), uid, gid) != 0) {
            fail("chown " + entry.path().string());
        }
    }
}

// Puts the program where another user can reach and run it, whatever the permissions on the
// folders above the original. An older copy is overwritten, so several sessions can use one
// sandbox.
std::string Sandbox::copyOfProgram(const std::string& program) const {
    const fs::path copy = base_ / fs::path(program).filename();
    const auto copyForAll = [](const fs::path& from, const fs::path& to) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    };
    copyForAll(program, copy);
    // The commands' module, which the program looks for beside itself.
    const fs::path module = fs::path(program).parent_path() / "kyvadlo-commands.so";
    if (fs::exists(module)) {
        copyForAll(module, base_ / module.filename());
    }
    return copy.string();
}

// Gives an environment entry for a launch. Since such an entry replaces ours of the same name, the
// options already set are carried along: exitcode=86 becomes
// ASAN_OPTIONS=exitcode=86:detect_leaks=0.
std::string withoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options != nullptr ? std::string(options) + ":" : "") +
           "detect_leaks=0";
}

// ---- PtySession ----

struct TerminalCallbacks {
    // What the emulator answers (to a cursor position query, say) goes back
    // to the program as the terminal's reply.
    static void reply(const char* bytes, std::size_t len, void* self) {
        static_cast<PtySession*>(self)->writeReply(bytes, len);
    }
    // Notes that the alternate screen was switched on at some time; switching it off again does
    // not clear the note.
    static int termProp(VTermProp prop, VTermValue* value, void* self) {
        if (prop == VTERM_PROP_ALTSCREEN && value->boolean) {
            static_cast<PtySession*>(self)->altScreenUsed_ = true;
        }
        return 1;
    }
};

namespace {

// The other events need no handler, because the rows are read from the emulator when asked for.
// Lines that scroll off the top are not kept here; their bytes remain in output_.
const VTermScreenCallbacks screenCallbacks = {
    nullptr,                       // damage
    nullptr,                       // moverect
    nullptr,                       // movecursor
    &TerminalCallbacks::termProp,  // settermprop
    nullptr,                       // bell
    nullptr,                       // resize
    nullptr,                       // sb_pushline
    nullptr,                       // sb_popline
};

}  // namespace

// The emulator is set up completely before the program starts, so that its first bytes already
// find the callbacks in place. libvterm keeps the address of this session, which must therefore
// not move.
PtySession::PtySession(const Sandbox& sandbox, const Launch& launch) {
    vt_ = vterm_new(screenRows, screenCols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &TerminalCallbacks::reply, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &screenCallbacks, this);
    vterm_screen_reset(screen_, 1);
    start(sandbox, launch);
}

// Ends a program that is still running and reaps it before the terminal closes, so that no process
// outlives the session. The emulator goes last.
PtySession::~PtySession() {
    if (pid_ > 0) {
        kill();
    }
    if (master_ >= 0) {
        close(master_);
    }
    vterm_free(vt_);
}

// Opens the pseudo-terminal, forks, and lets the child arrange its descriptors, folder, user and
// signals before it becomes the program. The order of the child's steps matters, as noted at each.
void PtySession::start(const Sandbox& sandbox, const Launch& launch) {
    deviceAttributes_ = launch.deviceAttributes;
    // Only root needs to become someone else: for anyone else permission bits
    // already apply.
    const bool becomeNobody = launch.unprivileged && geteuid() == 0;
    // Everything the child needs is prepared before the fork.
    std::vector<std::string> argv = launch.argv;
    // Files written into the sandbox before the launch change owner here, so they have to be in
    // place by now.
    if (becomeNobody) {
        sandbox.handTo(nobodyUid, nobodyGid);
        argv.front() = sandbox.copyOfProgram(argv.front());
    }
    std::vector<std::string> env = programEnvironment(launch.environment);
    // Taken only now, because the program's path in argv may have been replaced above.
    std::vector<char*> argvPtrs = pointers(argv);
    std::vector<char*> envPtrs = pointers(env);
    const std::string workDir = sandbox.workDir().string();
    const std::string stdoutPath = sandbox.stdoutPath().string();

    winsize window{};
    window.ws_row = screenRows;
    window.ws_col = screenCols;
    // The pixel size goes to the program with the window size; 0 means that the terminal does not
    // tell it.
    window.ws_xpixel = static_cast<unsigned short>(launch.widthPx);
    window.ws_ypixel = static_cast<unsigned short>(launch.heightPx);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &window) != 0) {
        fail("openpty");
    }
    // Taken before the child can change anything.
    if (tcgetattr(slave, &initialModes_) != 0) {
        fail("tcgetattr");
    }
    // Brings back the program's number from the process that waits as a shell. Close-on-exec keeps
    // the pipe out of the program.
    std::array<int, 2> pidPipe{-1, -1};
    if (launch.ownProcessGroup && pipe2(pidPipe.data(), O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    pid_ = fork();
    if (pid_ < 0) {
        fail("fork");
    }
    if (pid_ == 0) {
        // The child must not hold the master side: while it did, hangUp() in the test would not
        // hang up the terminal.
        close(master_);
        if (launch.standardOutput >= 0) {
            dup2(launch.standardOutput, stdoutCarrier);  // out of login_tty's way
        }
        // Starts a new session with the slave as its controlling terminal and puts it on
        // descriptors 0 to 2.
        if (login_tty(slave) != 0) {
            childFailed("login_tty");
        }
        if (chdir(workDir.c_str()) != 0) {
            childFailed("chdir");
        }
        if (launch.stdoutToFile) {
            // Opened before the change of user, because nobody has no right to create files in the
            // folder above the working one.
            const int fd = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, 1) < 0) {
                childFailed("redirecting standard output");
            }
            close(fd);
        }
        // Comes after the redirection to the file, so the given descriptor wins when a launch asks
        // for both.
        if (launch.standardOutput >= 0) {
            if (dup2(stdoutCarrier, 1) < 0) {
                childFailed("redirecting standard output");
            }
            close(stdoutCarrier);
        }
        if (becomeNobody) {
            // Groups first and the user last: once setuid has given up root, the other two calls
            // would be refused.
            if (setgroups(0, nullptr) != 0 || setgid(nobodyGid) != 0 || setuid(nobodyUid) != 0) {
                childFailed("becoming nobody");
            }
        }
        // Ignored signals stay ignored across execve, so the program starts with them ignored.
        for (const int ignored : launch.ignoredSignals) {
            ::signal(ignored, SIG_IGN);
        }
        if (launch.ownProcessGroup) {
            waitAsAShell(pidPipe[1], argvPtrs, envPtrs);
        }
        // No search of PATH takes place, and a relative program path would be resolved in the
        // working folder, which is already current.
        execve(argvPtrs[0], argvPtrs.data(), envPtrs.data());
        childFailed(argvPtrs[0]);
    }
    // With our copy closed, reading the master reports the end once the program's side has closed
    // all of its own.
    close(slave);
    programPid_ = pid_;
    if (launch.ownProcessGroup) {
        // Our writing end must close before the read, or the read would wait forever if the child
        // ended without sending a number. In that case programPid_ stays the child's own.
        close(pidPipe[1]);
        pid_t program = -1;
        if (read(pidPipe[0], &program, sizeof program) == sizeof program) {
            programPid_ = program;
        }
        close(pidPipe[0]);
    }
    // Reads and writes never block: typing drains the output in between.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// Called by libvterm while pump() feeds it output. A reply that begins with ESC [ ? and ends in c,
// such as ESC [ ? 1 ; 2 c, is counted as a device attributes answer and replaced by the launch's
// own text if it has one; other replies pass unchanged.
void PtySession::writeReply(const char* bytes, std::size_t len) {
    const std::string_view reply(bytes, len);
    if (reply.starts_with("\x1b[?") && reply.ends_with('c')) {
        ++deviceAttributesAnswered_;
        if (!deviceAttributes_.empty()) {
            bytes = deviceAttributes_.data();
            len = deviceAttributes_.size();
        }
    }
    while (len > 0 && master_ >= 0) {
        const ssize_t n = write(master_, bytes, len);
        if (n > 0) {
            bytes += n;
            len -= static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return;  // gone, or its input is full: a reply nobody reads
        }
    }
}

// Writes the keys as the terminal takes them, reading output in between. Without that, a program
// blocked on writing to a full terminal would not read its input, and both sides would wait for
// each other.
void PtySession::type(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0 && !outputEnded_) {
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
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;  // the program is gone; its end is checked elsewhere
            }
        }
        // After a hang-up there may be nothing to read or write; pump() then meets the end of the
        // output and sets outputEnded_, which ends this loop.
        if (p.revents & (POLLHUP | POLLERR)) {
            pump(0);
        }
    }
}

// Draws on the screen as if another process had written to the terminal. The bytes do not enter
// output_.
void PtySession::showFromElsewhere(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
}

// Waits up to timeoutMs for output to begin, then takes all that is ready; 0 takes just what is
// there already.
void PtySession::pump(int timeoutMs) {
    if (outputEnded_ || master_ < 0) {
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
            // May call writeReply() before it returns, when the output contains a query.
            vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
            output_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        // EIO: every holder of the terminal's other side has closed it.
        outputEnded_ = true;
        return;
    }
}

// The system hands out a process's status once, so it is kept in ending_ and later calls return
// that. Without `block` the result is none while the program runs.
std::optional<Ending> PtySession::reap(bool block) {
    if (ending_) {
        return ending_;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, block ? 0 : WNOHANG, &usage) == pid_) {
        // A normal exit gives its code and a death by signal the negative number, so SIGKILL gives
        // -9. The CPU time is user and system time added together.
        ending_ = Ending{WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status),
                         seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
    }
    return ending_;
}

::testing::AssertionResult PtySession::waitFor(const std::function<bool(const PtySession&)>& done,
                                               std::string_view what,
                                               std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The condition is tested before the deadline and the end of output, so text that arrives with
    // the program's last bytes still counts.
    while (!done(*this)) {
        if (Clock::now() >= deadline || outputEnded_ || master_ < 0) {
            // Lets the message name the status if the program can already be reaped.
            reap(/*block=*/false);
            auto failure = ::testing::AssertionFailure() << "waited for " << what;
            if (outputEnded_) {
                failure << " but the program ended";
                if (ending_) {
                    failure << " with status " << ending_->status;
                }
            } else if (master_ < 0) {
                failure << " after the hang-up";
            } else {
                failure << " for " << timeout.count() << " ms";
            }
            return failure << "\n" << screenDump();
        }
        pump(20);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PtySession::waitForRow(int n, std::string_view text,
                                                  std::chrono::milliseconds timeout) {
    std::ostringstream what;
    what << "row " << n << " to read \"" << text << "\"";
    const std::string wanted(text);
    // The whole row has to match. Rows come without trailing blanks, so a text that ends in a
    // blank would not be found.
    return waitFor([n, &wanted](const PtySession& s) { return s.row(n) == wanted; }, what.str(),
                   timeout);
}

::testing::AssertionResult PtySession::waitForText(std::string_view text,
                                                   std::chrono::milliseconds timeout) {
    std::ostringstream what;
    what << "\"" << text << "\"";
    return waitFor([text](const PtySession& s) { return s.screenHolds(text); }, what.str(),
                   timeout);
}

// Returns once no output has come for `quiet`, counted anew from each arrival: with 50 ms and a
// last output 30 ms after the start, it returns after about 80 ms.
void PtySession::settle(std::chrono::milliseconds quiet) {
    auto lastOutput = Clock::now();
    while (!outputEnded_ && master_ >= 0 && Clock::now() - lastOutput < quiet) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            pump(0);
            lastOutput = Clock::now();
        }
    }
}

// Goes to the program itself, even when another process waits for it as a shell.
void PtySession::signal(int sig) {
    ::kill(programPid_, sig);
}

void PtySession::resize(int columns, int rows) {
    // What the program wrote for the old size is drawn at the old size.
    pump(0);
    // The emulator changes size before the program is told, so that what the program repaints is
    // drawn at the new size.
    vterm_set_size(vt_, rows, columns);
    columns_ = columns;
    rows_ = rows;
    winsize window{};
    window.ws_row = static_cast<unsigned short>(rows);
    window.ws_col = static_cast<unsigned short>(columns);
    // Setting the size on the master makes the kernel send SIGWINCH to the terminal's foreground
    // group.
    if (master_ >= 0 && ioctl(master_, TIOCSWINSZ, &window) != 0) {
        fail("TIOCSWINSZ");
    }
}

// Closing the master is what the program sees as its terminal going away. The -1 tells the other
// methods to leave the descriptor alone and makes a second call do nothing.
void PtySession::hangUp() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

int PtySession::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Waits for the process and for the end of its output, so that the screen is final on return.
    // After a hang-up there is no output to wait for, and the process alone decides.
    while (!((outputEnded_ || master_ < 0) && ending_) && Clock::now() < deadline) {
        if (master_ >= 0 && !outputEnded_) {
            pump(20);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        reap(/*block=*/false);
    }
    if (!ending_) {
        ADD_FAILURE() << "the program did not end within " << timeout.count() << " ms\n"
                      << screenDump();
        // The failure is already recorded, so a caller need not check for this value to make the
        // test fail.
        return stillRunning;
    }
    return ending_->status;
}

// Unlike waitExit(), returns as soon as the process has ended, without waiting for the terminal to
// close, and gives none on a timeout instead of recording a failure.
std::optional<Ending> PtySession::waitEnding(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!reap(/*block=*/false) && Clock::now() < deadline) {
        if (master_ >= 0 && !outputEnded_) {
            pump(5);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // What the program wrote last.
    if (ending_) {
        pump(0);
    }
    return ending_;
}

// Keeps reading, so that a program with much to write can get to its end. The ending stays in
// ending_ for later calls. A timeout of zero gives false without looking.
bool PtySession::endsWithin(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pump(20);
        if (reap(/*block=*/false)) {
            return true;
        }
    }
    return false;
}

// Leaves the output unread on purpose of the call: a program that writes more than the terminal
// holds meets a full terminal, as with a reader that has stalled.
std::optional<Ending> PtySession::waitEndingUnread(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!reap(/*block=*/false) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ending_;
}

void PtySession::kill() {
    // Signals go out only before the process has been reaped, because afterwards its number may
    // belong to another one. The program comes first: killing just the process that waits for it
    // would leave it running.
    if (!ending_) {
        ::kill(programPid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        reap(/*block=*/true);
    }
}

// Rows count from 1 and libvterm's from 0. The text is UTF-8, so its length in bytes may exceed
// the number of columns.
std::string PtySession::row(int n) const {
    std::string text;
    VTermScreenCell cell;
    for (int col = 0; col < columns_; ++col) {
        vterm_screen_get_cell(screen_, VTermPos{n - 1, col}, &cell);
        const std::uint32_t first = cell.chars[0];
        if (first == 0) {
            text += ' ';                                       // an erased cell holds no character
        } else if (first != static_cast<std::uint32_t>(-1)) {  // -1: right half of a wide one
            // A cell can hold a base character followed by combining ones; all of them belong to
            // the text.
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
                appendUtf8(text, cell.chars[i]);
            }
        }
    }
    // For an all-blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> PtySession::rows() const {
    std::vector<std::string> all;
    for (int n = 1; n <= rows_; ++n) {
        all.push_back(row(n));
    }
    return all;
}

// Searches each row by itself, so a text that wraps onto the next row is not found.
bool PtySession::screenHolds(std::string_view text) const {
    for (int n = 1; n <= rows_; ++n) {
        if (row(n).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Gives the first row that equals the text as a whole, or 0, which is no row's number.
int PtySession::rowReading(std::string_view text) const {
    for (int n = 1; n <= rows_; ++n) {
        if (row(n) == text) {
            return n;
        }
    }
    return 0;
}

Cursor PtySession::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return Cursor{pos.row + 1, pos.col + 1};
}

std::string PtySession::screenDump() const {
    std::ostringstream out;
    out << "screen, cursor at " << cursor() << ":\n";
    for (int n = 1; n <= rows_; ++n) {
        out << (n < 10 ? " " : "") << n << "|" << row(n) << "\n";
    }
    return out.str();
}

::testing::AssertionResult PtySession::modesRestored() const {
    if (master_ < 0) {
        return ::testing::AssertionFailure()
               << "cannot read the terminal's modes after the hang-up";
    }
    // The modes belong to the terminal and not to a process, so they can still be read through the
    // master after the program has ended.
    termios now{};
    if (tcgetattr(master_, &now) != 0) {
        return ::testing::AssertionFailure() << "tcgetattr: " << std::strerror(errno);
    }
    auto failure = ::testing::AssertionFailure() << "terminal modes differ from those at start:";
    bool same = true;
    // Adds each difference to the message in hexadecimal, so that one failure lists them all.
    const auto compare = [&](const char* name, tcflag_t before, tcflag_t after) {
        if (before != after) {
            same = false;
            failure << " " << name << std::hex << " 0x" << before << " -> 0x" << after << std::dec;
        }
    };
    compare("c_iflag", initialModes_.c_iflag, now.c_iflag);
    compare("c_oflag", initialModes_.c_oflag, now.c_oflag);
    compare("c_cflag", initialModes_.c_cflag, now.c_cflag);
    compare("c_lflag", initialModes_.c_lflag, now.c_lflag);
    // Checked apart from the comparison: echo and line input must be on even if they were off at
    // the start.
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

// Asks just for line input and echo, without regard to the modes at the start; false after a
// hang-up.
bool PtySession::terminalGivenBack() const {
    termios now{};
    return master_ >= 0 && tcgetattr(master_, &now) == 0 && (now.c_lflag & ICANON) != 0 &&
           (now.c_lflag & ECHO) != 0;
}

bool PtySession::stopped() const {
    std::ifstream in("/proc/" + std::to_string(programPid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may itself contain a closing one, so the last is taken. The
    // state letter stands two places after it: in "12 (a) b) T 1" that is T. A process that is
    // gone gives an empty text and so false.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

double PtySession::cpuSecondsSoFar() const {
    std::ifstream in("/proc/" + std::to_string(programPid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command, which is in parentheses and may hold
    // blanks: state is field 3, utime and stime are fields 14 and 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    // n is the number of the field just read. Fields 14 and 15 are in clock ticks: 150 and 50 at
    // 100 ticks a second make 2 seconds.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n >= 14) {
            ticks += std::stoll(field);
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Describes what the program is doing at this moment, for the message of a test in which it hangs:
// its state, its pending and blocked signals, where in the kernel it waits and the CPU time used.
std::string PtySession::processState() const {
    const std::string proc = "/proc/" + std::to_string(programPid_) + "/";
    std::ostringstream out;
    std::ifstream status(proc + "status");
    for (std::string line; std::getline(status, line);) {
        // rfind with position 0 can match only at the start of the line, so this tests for a
        // prefix.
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

}  // namespace kyvadlo::e2e
