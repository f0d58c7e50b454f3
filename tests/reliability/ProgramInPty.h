#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/PtySession.h"

struct VTerm;
struct VTermScreen;

namespace kyvadlo::reliability {

using e2e::Sandbox;
using namespace std::chrono_literals;

// Generous: only keeps a broken run from hanging a test.
inline constexpr std::chrono::milliseconds patience = 10s;

// The program's path, set by the build.
std::string programPath();
// Whether the program under test is built with the sanitizers (slower,
// larger).
bool sanitizedBuild();

// A hang-up must end the run at once and without spinning: within a second
// (a few with the sanitizers, whose exit does more), and with almost no CPU
// time after the hang-up.
inline std::chrono::milliseconds hangUpDeadline() {
    return sanitizedBuild() ? 3000ms : 1000ms;
}
inline constexpr double idleCpuSeconds = 0.2;

// How a run ended, from wait4.
struct Ending {
    int status;         // exit code, or minus the signal that killed it
    double cpuSeconds;  // user and system time of the whole run
    long peakRssKiB;    // largest resident set
};

struct Start {
    bool unprivileged = false;  // run as nobody: permission bits then apply
    std::string display;        // DISPLAY for the graph's window; none when empty
};

// The real program in a pseudo-terminal of 80 x 25, for faults from
// outside: signals, a hang-up, floods of input. The screen is read back
// through a terminal emulator; the exit comes from wait4 with the run's
// CPU time and peak memory.
class ProgramInPty {
public:
    ProgramInPty(const Sandbox& sandbox, const Start& start = {});
    ~ProgramInPty();
    ProgramInPty(const ProgramInPty&) = delete;
    ProgramInPty& operator=(const ProgramInPty&) = delete;

    pid_t pid() const { return pid_; }
    // CPU time used so far, from /proc (in clock ticks of 10 ms).
    double cpuSecondsSoFar() const;
    // The process's state for a failure message: its state letter, where it
    // sleeps in the kernel, its pending and blocked signals.
    std::string processState() const;

    // Keys as the terminal sends them. The program's output is read while
    // writing, so that a flood of input cannot block both sides.
    void type(std::string_view bytes);
    // Until a row of the screen holds `text`; fails with the screen.
    ::testing::AssertionResult waitForText(std::string_view text,
                                           std::chrono::milliseconds timeout = patience);
    // Reads output until none has come for `quiet` or the program ended.
    void settle(std::chrono::milliseconds quiet);

    void signal(int sig);
    // The terminal goes away: the master side is closed.
    void hangUp();

    // Waits for the end; nullopt after the timeout (the program still runs).
    std::optional<Ending> waitExit(std::chrono::milliseconds timeout = patience);
    // Ends a program that is still running with SIGKILL and reaps it.
    void kill();

    // After the end: the terminal's modes are those found at its start,
    // echo and canonical input on.
    ::testing::AssertionResult modesRestored() const;
    // Whether the terminal is back in canonical mode with echo: the program
    // has given it back, and keys typed now are no longer the dialogue's
    // (Ctrl-S, Ctrl-\ and Ctrl-Z would act on the terminal itself).
    bool terminalGivenBack() const;

    std::string row(int n) const;  // 1 to 25, trailing blanks removed
    bool screenHolds(std::string_view text) const;
    std::string screenDump() const;

private:
    // What the emulator answers to the program's queries goes back to it as
    // the terminal's reply.
    static void answer(const char* bytes, std::size_t length, void* self);
    void pump(int timeoutMs);
    std::optional<Ending> reap(bool block);

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::optional<Ending> ending_;
    termios initialModes_{};
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
};

// A status the program itself can end with (0, 1, 2, 5, 101, 106, 200,
// 205, 207, 255).
bool isProgramStatus(int status);

}  // namespace kyvadlo::reliability
