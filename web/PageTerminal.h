#pragma once

#include "console/TerminalPort.h"

namespace kyvadlo {

// The terminal on the page: xterm.js, fixed at 80 x 25. Bytes written go to
// it as they would to a terminal; the keys it reports wait in the page (see
// page/page.js) until the console reads them. A wait hands control back to
// the browser (Asyncify), so the dialogue's blocking reads stay as they are.
// Ctrl-C arrives as the break, as a terminal's line discipline makes it:
// the code itself is never typed and the keys not read yet are dropped.
class PageTerminal : public TerminalPort {
public:
    TerminalSize size() const override { return TerminalSize{80, 25}; }
    void write(std::string_view bytes) override;
    PortEvents wait(int timeoutMs, bool wantInput) override;
    bool read(std::string& bytes) override;
    void discardInput() override;
    std::int64_t nowMs() override;
};

}  // namespace kyvadlo
