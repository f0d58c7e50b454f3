#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace kyvadlo::e2e {

inline constexpr int screenRows = 25;
inline constexpr int screenCols = 80;
// Generous: it only keeps a broken run from hanging the test.
inline constexpr std::chrono::milliseconds defaultTimeout{10000};

// The unprivileged user and group that a session may run as.
inline constexpr uid_t nobodyUid = 65534;
inline constexpr gid_t nobodyGid = 65534;

// Positions on the screen count from 1, as the program's own do.
struct Cursor {
    int row;
    int col;
    bool operator==(const Cursor&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Cursor& c);

// A fresh temporary folder for one run: the working directory of the
// program, and beside it (outside the working directory) the file that may
// take the program's standard output. Removed with everything in it.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& workDir() const { return work_; }
    const std::filesystem::path& stdoutPath() const { return stdout_; }

    void writeFile(const std::string& name, std::string_view bytes) const;
    void makeDirectory(const std::string& name) const;
    void setMode(const std::string& name, std::filesystem::perms mode) const;
    // The bytes of a regular file in the working directory; none if it is
    // missing or not a regular file.
    std::optional<std::string> readFile(const std::string& name) const;
    bool isDirectory(const std::string& name) const;
    // Names of everything in the working directory.
    std::set<std::string> entries() const;
    // What the program wrote to a redirected standard output.
    std::string standardOutput() const;
    // Gives the working directory and everything in it to the user, so that
    // permission bits apply to a program run as that user.
    void handTo(uid_t uid, gid_t gid) const;
    // A copy of the program beside the working directory, which anyone may
    // run: the checkout itself may lie in a folder that others cannot enter.
    std::string copyOfProgram(const std::string& program) const;

private:
    // A scratch folder (tests/support/ScratchFolder.h), out of sight here:
    // its namespace would hide gtest's `testing` from every e2e test.
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    std::filesystem::path base_;
    std::filesystem::path work_;
    std::filesystem::path stdout_;
};

// The ASAN_OPTIONS entry of a Launch's environment for a program that shows
// a window: SDL and the desktop libraries that it loads (and partly unloads
// again) leave a few allocations behind at exit, which a sanitizer build's
// leak check would report on the terminal as the program's.
std::string withoutLeakCheck();

struct Launch {
    std::vector<std::string> argv;  // the program first
    bool stdoutToFile = false;      // standard output into the sandbox's file
    bool unprivileged = false;      // as nobody when run by root, who ignores permission bits
    // NAME=value entries for the program, in place of ours of the same names
    // (DISPLAY among them, which it otherwise lacks).
    std::vector<std::string> environment = {};
    // A descriptor of ours for the program's standard output (a pipe, say).
    int standardOutput = -1;
    // The program in a process group of its own, the terminal's foreground,
    // under a parent in the same session that only waits for it, as a shell
    // with job control runs it: only then does a stop signal stop it (the
    // kernel ignores those sent to an orphaned process group).
    bool ownProcessGroup = false;
    // The terminal's answer to the device attributes query (ESC [ c) in
    // place of the emulator's, "\x1b[?62;4c" for a terminal with sixel.
    std::string deviceAttributes = {};
    // Signals the program starts with ignored, as nohup leaves SIGHUP.
    std::vector<int> ignoredSignals = {};
    // The window's size in pixels, as the terminal tells it; 0 for none.
    int widthPx = 0;
    int heightPx = 0;
};

// How a run ended, from wait4.
struct Ending {
    int status;         // exit code, or minus the signal that killed it
    double cpuSeconds;  // user and system time of the whole run
    long peakRssKiB;    // largest resident set
};

// One run of a program in a pseudo-terminal of 25 x 80, its screen read back
// through a terminal emulator. The program runs in the sandbox's working
// directory with TERM=xterm-256color and no graphical display. Its output is
// read whenever keys are written, so that a flood of input cannot block both
// sides; faults come from outside as signals or as the terminal hanging up.
class PtySession {
public:
    // waitExit() values that are not exit codes.
    static constexpr int stillRunning = -1000;

    PtySession(const Sandbox& sandbox, const Launch& launch);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return programPid_; }
    // CPU time used so far, from /proc (in clock ticks of 10 ms).
    double cpuSecondsSoFar() const;
    // The process's state for a failure message: its state letter, where it
    // sleeps in the kernel, its pending and blocked signals.
    std::string processState() const;

    // Keys as the terminal sends them.
    void type(std::string_view bytes);
    // Output of another program on the same terminal (a shell's note that a
    // job stopped): onto the screen, not to the program.
    void showFromElsewhere(std::string_view bytes);

    // Reads the program's output until `done` holds for the screen; fails
    // with the whole screen after `timeout`.
    ::testing::AssertionResult waitFor(const std::function<bool(const PtySession&)>& done,
                                       std::string_view what,
                                       std::chrono::milliseconds timeout = defaultTimeout);
    ::testing::AssertionResult waitForRow(int n, std::string_view text,
                                          std::chrono::milliseconds timeout = defaultTimeout);
    // Until some row of the screen holds `text`.
    ::testing::AssertionResult waitForText(std::string_view text,
                                           std::chrono::milliseconds timeout = defaultTimeout);
    // Reads output until none has come for `quiet` or the program ended.
    void settle(std::chrono::milliseconds quiet);

    void signal(int sig);
    // The window takes a new size: the emulator's screen changes with it (as
    // a terminal does, keeping what fits) and the program gets SIGWINCH.
    void resize(int columns, int rows);
    // Whether the program is stopped (by SIGSTOP, SIGTSTP and the like).
    bool stopped() const;
    // The terminal goes away: the master side is closed.
    void hangUp();

    // Waits for the program to end, reading all its output; its exit code,
    // minus the signal that killed it, or stillRunning after a timeout (which
    // also fails the test, with the screen).
    int waitExit(std::chrono::milliseconds timeout = defaultTimeout);
    // Waits for the end with its CPU time and peak memory; nullopt after the
    // timeout (the program still runs), which is the caller's to judge.
    std::optional<Ending> waitEnding(std::chrono::milliseconds timeout = defaultTimeout);
    // The same without reading the program's output meanwhile, as a terminal
    // that has stopped reading.
    std::optional<Ending> waitEndingUnread(std::chrono::milliseconds timeout);
    // How many device attributes queries were answered so far.
    int deviceAttributesAnswered() const { return deviceAttributesAnswered_; }
    // Whether the program ends within `timeout`; for checking that it waits.
    bool endsWithin(std::chrono::milliseconds timeout);
    // Ends a program that is still running with SIGKILL and reaps it.
    void kill();

    // Row n (1 to the rows of the window) with trailing blanks removed;
    // erased cells are blanks.
    std::string row(int n) const;
    std::vector<std::string> rows() const;
    bool screenHolds(std::string_view text) const;
    // The number (1 to the rows of the window) of the first row that reads
    // `text` exactly, trailing blanks aside; 0 when none does.
    int rowReading(std::string_view text) const;
    Cursor cursor() const;
    // The screen with row numbers and the cursor, for failure messages.
    std::string screenDump() const;

    // After the end: whether the terminal's modes are those the program
    // found at its start, echo and canonical input on.
    ::testing::AssertionResult modesRestored() const;
    // Whether the terminal is back in canonical mode with echo: the program
    // has given it back, and keys typed now are no longer the dialogue's
    // (Ctrl-S, Ctrl-\ and Ctrl-Z would act on the terminal itself).
    bool terminalGivenBack() const;
    bool altScreenUsed() const { return altScreenUsed_; }
    // Every byte the program wrote to the terminal so far.
    const std::string& output() const { return output_; }

private:
    friend struct TerminalCallbacks;

    void start(const Sandbox& sandbox, const Launch& launch);
    // Reads what the program wrote within `timeoutMs` into the emulator,
    // everything there is once some has come.
    void pump(int timeoutMs);
    std::optional<Ending> reap(bool block);
    void writeReply(const char* bytes, std::size_t len);

    int master_ = -1;  // -1 after a hang-up
    std::string deviceAttributes_;
    int deviceAttributesAnswered_ = 0;
    pid_t pid_ = -1;         // the child we wait for
    pid_t programPid_ = -1;  // the program: the child, or its own child in a group of its own
    bool outputEnded_ = false;
    std::optional<Ending> ending_;
    bool altScreenUsed_ = false;
    std::string output_;
    termios initialModes_{};
    int columns_ = screenCols;
    int rows_ = screenRows;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

}  // namespace kyvadlo::e2e
