#pragma once

#include <signal.h>
#include <termios.h>

#include <memory>
#include <string>

#include "console/TerminalPort.h"
#include "posix/FileDescriptor.h"

namespace kyvadlo {

// The process's controlling terminal, /dev/tty, in raw mode: no echo, no
// line editing, no output processing; Ctrl-C still raises SIGINT, while
// Ctrl-Z and Ctrl-\ arrive as codes 26 and 28. SIGINT, SIGTERM, SIGHUP and
// SIGWINCH stay blocked and are read from a signalfd polled with the
// terminal, so that no signal can slip in between a check and a wait. A crash
// signal restores the saved modes before the process dies.
class TtyTerminal : public TerminalPort {
public:
    // Opens and sets up the terminal; nullptr with the reason when the
    // process has no controlling terminal or it cannot be set up.
    static std::unique_ptr<TtyTerminal> open(std::string& reason);
    ~TtyTerminal() override;
    TtyTerminal(const TtyTerminal&) = delete;
    TtyTerminal& operator=(const TtyTerminal&) = delete;

    // The modes found at start-up, autowrap and the cursor back on. Keys not
    // read yet stay queued for whatever reads the terminal next, unless
    // `discardInput`. Only the first call acts.
    void restore(bool discardInput = false);

    TerminalSize size() const override { return size_; }
    // TIOCGWINSZ now; its pixel fields are 0 where the terminal leaves them.
    TerminalGeometry geometry() const override;
    void write(std::string_view bytes) override;
    PortEvents wait(int timeoutMs, bool wantInput) override;
    bool read(std::string& bytes) override;
    void discardInput() override;
    std::int64_t nowMs() override;

private:
    TtyTerminal(FileDescriptor fd, FileDescriptor readFd, FileDescriptor signalFd,
                const termios& saved, TerminalSize size);
    void takeSignals(PortEvents& events);

    FileDescriptor fd_;      // writes, modes; blocking, so a slow terminal never drops output
    FileDescriptor readFd_;  // reads; non-blocking, as a Ctrl-C can flush what poll saw
    FileDescriptor signalFd_;
    termios saved_;
    TerminalSize size_;
    bool restored_ = false;
    bool lost_ = false;  // a write failed or the terminal hung up
};

}  // namespace kyvadlo
