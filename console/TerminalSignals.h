#pragma once

#include <termios.h>

#include <string>

namespace kyvadlo {

// What came by signal for the console since it last looked.
struct SignalNews {
    bool interrupt = false;   // SIGINT
    int terminateSignal = 0;  // SIGTERM or SIGHUP: its number, else 0
    bool repaint = false;     // the window changed (SIGWINCH), or the run went on after a stop
};

// The signals of a process that holds its terminal in raw mode. Nothing is
// blocked: a handler either leaves news for the console, while the console
// waits for the terminal, or ends the run on the spot, at every other step
// (a file being read, a window being opened, output draining into a
// terminal that has stopped reading), so that no step can hold a signal off.
//
//   SIGINT, SIGTERM, SIGHUP   news while waiting; otherwise the modes back
//                             and the status at once (255 with "^C", 128 + n)
//   SIGWINCH, SIGCONT         news to repaint; SIGCONT sets raw mode again
//   SIGTSTP (from outside)    the modes back, then the stop
//   SIGPIPE, SIGXFSZ          from the program's own write: ignored, so the
//                             write fails with its error; from outside as below
//   every other signal whose default ends the process: the modes back, then
//                             128 + n; a crash re-raises after the modes
//
// A signal ignored when the program starts stays ignored. Once an end has
// begun, no other handler runs, so nothing sets raw mode again.
namespace terminalSignals {

// Takes over the signals for the terminal at `ttyFd` (modes and blocking
// writes) and `urgentFd` (the same terminal, non-blocking, for what a
// handler writes). False with the reason when they cannot be set up.
bool install(int ttyFd, int urgentFd, const termios& saved, const termios& raw,
             std::string& reason);
// The descriptor that becomes readable when news is left.
int wakeFd();
// Whether news is left that endWait() would take.
bool newsPending();
// The console waits on the terminal and on wakeFd() between these two.
void beginWait();
SignalNews endWait();
// The modes are given back: from now the handlers leave the terminal alone,
// and SIGINT, SIGTERM and SIGHUP end the process with `heldStatus` at once
// once one is held, so that even a last message blocked in its write ends.
void terminalRestored();
// Sets `saved` on the terminal at `fd` and then terminalRestored(), with
// the signals held off in between: a stop and continue there would set raw
// mode again after the modes came back.
void restoreModes(int fd, const termios& saved);
void holdStatus(int status);
// The terminal is closed; the handlers stay, with no terminal to restore.
void release();
// Ends the process now with `status`, the modes back first where they are
// still raw. Async-signal-safe, for handlers and for libraries that
// cannot return to their caller.
[[noreturn]] void endNow(int status);

}  // namespace terminalSignals

}  // namespace kyvadlo
