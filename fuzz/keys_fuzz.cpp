// Any bytes from the terminal, in any pieces and at any times, through the
// key decoder and the line typing: broken and unknown escape sequences, a
// lone ESC, replies to queries, UTF-8 fragments, Ctrl-C, signals, window
// changes and hang-ups among them.
//
// The input: two bytes for the terminal's size; one byte giving how many
// console operations there are (1 to 16) and that many bytes choosing them,
// repeated in a cycle; then the terminal's script up to the end.
//
// What must hold: no crash and no undefined behaviour; a typed line is at
// most 126 codes of 32 and above, ended by CR LF; a number read gives a
// value in the real's range or fails with 106; the cursor stays on the
// screen; the painter's bytes are only its own and make the model's
// picture; a Ctrl-C throws the typed keys away.

#include <cmath>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "console/Console.h"
#include "fuzz/ConsoleRig.h"
#include "fuzz/FuzzInput.h"
#include "real/Real.h"
#include "real/RunTimeError.h"
#include "text/CharSource.h"
#include "text/NumberText.h"
#include "texts/DialogueTexts.h"

namespace {

using namespace kyvadlo;

constexpr std::size_t longestTypedLine = 126;
// Operations per byte of the script: enough for a getKeyCode per typed
// byte and a pause per idle step; the limit keeps operations that take
// nothing (isKeyWaiting) from going on for ever.
constexpr std::size_t operationsPerScriptByte = 2;
constexpr std::size_t extraOperations = 16;

enum class Operation {
    answerLetter,
    real,
    menuNumber,
    line,
    keyCode,
    keyWaiting,
    waitForKey,
    pause,
    prompt,
    clear,
};
constexpr unsigned operationCount = 10;

// The terminal's script from the rest of the input; its length in bytes.
std::size_t script(fuzz::FuzzInput& input, FakeTerminal& term) {
    std::size_t length = 0;
    while (!input.empty()) {
        const std::uint8_t kind = input.byte();
        ++length;
        if (kind < 190) {
            const std::string_view bytes = input.chunk(48);
            length += bytes.size();
            term.type(bytes);
        } else if (kind < 225) {
            term.idle(input.byte() * 2);
        } else if (kind < 240) {
            term.resize();
        } else if (kind < 248) {
            term.interrupt();
        } else if (kind < 252) {
            term.terminate(kind % 2 == 0 ? SIGTERM : SIGHUP);
        } else {
            term.hangUp();
        }
    }
    return length;
}

// The rest of the typed line, up to its CR LF.
void takeLine(CharSource& in) {
    std::size_t length = 0;
    for (;;) {
        const auto c = in.peek();
        FUZZ_CHECK(c.has_value(), "the console input ended");
        in.take();
        if (*c == 13) {
            break;
        }
        FUZZ_CHECK(*c >= 32, "a typed line holds code " + std::to_string(*c));
        ++length;
        FUZZ_CHECK(length <= longestTypedLine, "a typed line is longer than 126");
    }
    const auto lf = in.peek();
    FUZZ_CHECK(lf.has_value() && *lf == 10, "a typed line without LF after its CR");
    in.take();
}

void perform(Operation op, Console& console, std::size_t step) {
    switch (op) {
        case Operation::answerLetter:
            readAnswerLetter(console.input());
            break;
        case Operation::real: {
            const double v = readReal(console.input()).value();
            FUZZ_CHECK(std::isfinite(v) && std::fabs(v) <= Real::largest &&
                           (v == 0.0 || std::fabs(v) >= Real::smallest),
                       "readReal gives " + std::to_string(v));
            break;
        }
        case Operation::menuNumber:
            readMenuNumber(console.input());
            break;
        case Operation::line:
            takeLine(console.input());
            break;
        case Operation::keyCode:
            console.getKeyCode();
            break;
        case Operation::keyWaiting:
            console.isKeyWaiting();
            break;
        case Operation::waitForKey:
            console.waitForKey();
            break;
        case Operation::pause:
            console.pauseMs(static_cast<std::uint16_t>(step * 37 % 200));
            break;
        case Operation::prompt:
            console.writePrompt(dialogueText(Edition::original, DialogueText::bulletSpeedPrompt));
            break;
        case Operation::clear:
            console.clearScreen();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    fuzz::ConsoleRig rig(input);
    std::vector<Operation> operations(1 + input.below(16));
    for (Operation& op : operations) {
        op = static_cast<Operation>(input.below(operationCount));
    }
    const std::size_t operationLimit =
        extraOperations + operationsPerScriptByte * script(input, rig.terminal());
    // A wait that no key ends gives up after this much fake time, as at the
    // end of the script; far beyond the console's own 25 ms and 50 ms.
    rig.terminal().setIdleLimitMs(2000);

    Console& console = rig.console();
    try {
        for (std::size_t i = 0; i < operationLimit; ++i) {
            try {
                perform(operations[i % operations.size()], console, i);
            } catch (const RunTimeError& e) {
                FUZZ_CHECK(e.code == errc::invalidNumericFormat,
                           "a read fails with " + std::to_string(e.code));
            }
            rig.paintAndCheck();
        }
        console.close();
    } catch (const BreakExit&) {
        FUZZ_CHECK(rig.terminal().discards() > 0, "a Ctrl-C kept the typed keys");
    } catch (const SignalExit& s) {
        FUZZ_CHECK(s.signal == SIGTERM || s.signal == SIGHUP, "signal " + std::to_string(s.signal));
        // The run ends without a last paint.
        rig.checkBytes();
        return 0;
    } catch (const TerminalLost&) {
        rig.checkBytes();
        return 0;
    }
    // A normal end and a Ctrl-C paint the last picture.
    rig.check();
    return 0;
}
