#pragma once

namespace kyvadlo {

// Ways out of a run that start in the console, each beside the exit status
// it ends the program with. main turns each into its exit; nothing else
// catches them. The signal handlers end the run with the same statuses when
// no one is waiting to catch.
struct BreakExit {};  // Ctrl-C: "^C" and a line end are on the screen
struct SignalExit {   // SIGTERM or SIGHUP, or a signal that ends the run at once
    int signal;
};
struct TerminalLost {};  // the terminal hung up or failed
struct InputEnded {};    // lines mode: the input ended at a prompt
struct OutputFailed {};  // lines mode: the output refused a write; the run-time
                         // error of a failed write (101) is its status

// The exit statuses of the ways out that are not run-time errors (those end
// with their code, 2 to 255).
namespace exitStatus {
inline constexpr int noPicture = 1;          // the graph or a picture cannot be shown here
inline constexpr int commandsMissing = 127;  // the commands' module cannot be loaded
inline constexpr int terminalLost = 129;     // TerminalLost
inline constexpr int inputEnded = 252;       // InputEnded
inline constexpr int noTerminal = 254;       // no terminal, nor standard streams, to talk on
inline constexpr int breakKey = 255;         // BreakExit

// SignalExit, and every signal that ends the run: 128 + its number.
constexpr int ofSignal(int signal) {
    return 128 + signal;
}
}  // namespace exitStatus

}  // namespace kyvadlo
