#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/PtySession.h"

namespace kyvadlo::reliability {

using e2e::Ending;
using e2e::Sandbox;
using namespace std::chrono_literals;

// Generous: only keeps a broken run from hanging a test.
inline constexpr std::chrono::milliseconds patience = e2e::defaultTimeout;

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

struct Start {
    bool unprivileged = false;                  // run as nobody: permission bits then apply
    std::string display = {};                   // DISPLAY for the graph's window; none when empty
    std::string preload = {};                   // a library for LD_PRELOAD; none when empty
    std::vector<std::string> environment = {};  // further NAME=value entries
    int standardOutput = -1;                    // our descriptor for its standard output
    bool ownProcessGroup = false;               // as a shell with job control runs it
    std::string deviceAttributes = {};          // the terminal's answer to ESC [ c
    std::vector<int> ignoredSignals = {};       // ignored from the start, as by nohup
    int widthPx = 0;                            // the window in pixels, as the terminal says
    int heightPx = 0;
    std::vector<std::string> arguments = {};  // the command line after the program's name
};

// The real program in the end-to-end harness's pseudo-terminal, for faults
// from outside: signals, a hang-up, floods of input. The sanitizers end it
// with exit codes of their own, apart from every status of the program.
class ProgramInPty : public e2e::PtySession {
public:
    explicit ProgramInPty(const Sandbox& sandbox, const Start& start = {});
};

// A status the program itself can end with (0, 1, 2, 5, 101, 106, 200,
// 203, 205, 207, 255).
bool isProgramStatus(int status);

}  // namespace kyvadlo::reliability
