#pragma once

#include <memory>
#include <string>

#include "console/TerminalPort.h"
#include "posix/FileDescriptor.h"

namespace kyvadlo {

// Standard input and standard output as they are, for the dialogue as a
// stream of lines: a terminal stays in its own line mode, so the user's line
// editing works as in any shell; a file or a pipe is read as it comes.
// SIGINT, SIGTERM and SIGHUP are read from a signalfd polled with the input,
// as on the raw terminal, so that none can slip in between a check and a wait.
class StreamTerminal : public TerminalPort {
public:
    // Nullptr with the reason when the signals cannot be watched.
    static std::unique_ptr<StreamTerminal> open(std::string& reason);
    StreamTerminal(const StreamTerminal&) = delete;
    StreamTerminal& operator=(const StreamTerminal&) = delete;

    // Nothing of the streams is changed, so nothing is given back; a signal
    // stays held while the last message is written.
    void restore(bool /*discardInput*/ = false) {}
    void holdStatus(int /*status*/) {}

    TerminalSize size() const override { return fallbackTerminalSize; }
    void write(std::string_view bytes) override;
    PortEvents wait(int timeoutMs, bool wantInput) override;
    // False at the end of the input, or when it fails.
    bool read(std::string& bytes) override;
    void discardInput() override {}
    std::int64_t nowMs() override;
    bool inputIsTerminal() const override { return inputIsTerminal_; }
    bool echoesTypedLines() const override { return echoesTypedLines_; }

private:
    StreamTerminal(FileDescriptor signalFd, FileDescriptor terminalInput, bool echoesTypedLines);

    FileDescriptor signalFd_;
    // A terminal's input is read through a non-blocking descriptor of its
    // own: a Ctrl-C can take back what poll saw. A file or a pipe is read
    // from standard input itself, whose position others may share.
    FileDescriptor terminalInput_;
    int inputFd_;
    bool inputIsTerminal_;
    bool echoesTypedLines_;
    bool inputEnded_ = false;
    bool lost_ = false;          // the output's reader has gone
    bool outputFailed_ = false;  // the output refused a write for another reason
};

}  // namespace kyvadlo
