#pragma once

#include <memory>
#include <string>

#include "console/Console.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/TerminalCheck.h"
#include "tests/support/FakeTerminal.h"

namespace kyvadlo::fuzz {

// A console on a fake terminal of a size taken from the input, with a
// strict terminal that every byte the console sends goes through.
class ConsoleRig {
public:
    // Two bytes: the columns and the rows; 0 is a terminal that does not
    // tell its size.
    explicit ConsoleRig(FuzzInput& input);

    FakeTerminal& terminal() { return terminal_; }
    // Made on first use, so that the script is complete before the console
    // starts.
    Console& console();

    // Paints, then holds the terminal's picture against the screen model
    // when the paint sent something.
    void paintAndCheck();
    // Holds what was painted so far against the model; `always` also when
    // nothing new was sent (at the end, after the last paint of a way out).
    void check(bool always = true);
    // Only that the bytes sent so far are the painter's own, for a way out
    // that ends the run without a last paint.
    void checkBytes();

private:
    FakeTerminal terminal_;
    std::unique_ptr<Console> console_;
    std::unique_ptr<TerminalCheck> shown_;
    std::size_t fed_ = 0;  // bytes of the terminal's output given to shown_
};

}  // namespace kyvadlo::fuzz
