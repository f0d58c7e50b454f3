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
// Ctrl-Z and Ctrl-\ arrive as codes 26 and 28. The signals are the
// terminal's (TerminalSignals.h): while the console waits they come as
// events, through a pipe polled with the terminal, so that none can slip in
// between a check and a wait; at any other step they end the run at once,
// the saved modes back first.
class TtyTerminal : public TerminalPort {
public:
    // Opens and sets up the terminal; nullptr with the reason when the
    // process has no controlling terminal (then `absent` is set, where
    // given) or it cannot be set up.
    static std::unique_ptr<TtyTerminal> open(std::string& reason, bool* absent = nullptr);
    ~TtyTerminal() override;
    TtyTerminal(const TtyTerminal&) = delete;
    TtyTerminal& operator=(const TtyTerminal&) = delete;

    // The modes found at start-up, autowrap and the cursor back on. Keys not
    // read yet stay queued for whatever reads the terminal next, unless
    // `discardInput`. Only the first call acts.
    void restore(bool discardInput = false);
    // The run's status, once decided: after restore(), SIGINT, SIGTERM and
    // SIGHUP end the process with it at once, cutting short a last message
    // that cannot be written.
    void holdStatus(int status);

    TerminalSize size() const override { return size_; }
    // TIOCGWINSZ now; its pixel fields are 0 where the terminal leaves them.
    TerminalGeometry geometry() const override;
    void write(std::string_view bytes) override;
    PortEvents wait(int timeoutMs, bool wantInput) override;
    bool read(std::string& bytes) override;
    void discardInput() override;
    std::int64_t nowMs() override;

private:
    TtyTerminal(FileDescriptor fd, FileDescriptor readFd, const termios& saved, TerminalSize size);

    FileDescriptor fd_;  // writes, modes; blocking, so a slow terminal never drops output
    // Reads, non-blocking, as a Ctrl-C can flush what poll saw; and the
    // signal handlers' writes, which must never block.
    FileDescriptor readFd_;
    termios saved_;
    TerminalSize size_;
    bool restored_ = false;
    bool lost_ = false;  // a write failed or the terminal hung up
};

}  // namespace kyvadlo
