// kyvadlo: the ballistic pendulum, one dialogue per run.
//
// This is the one place that turns the ways out of a run into what the user
// sees last and into the exit status. Two kinds cannot come back here and
// end where they happen, with the statuses of the README: a signal at a
// step other than a wait for the terminal (console/TerminalSignals.h), and
// the graph window's display going away (display/SdlWindow.h).

#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "console/Console.h"
#include "console/TtyTerminal.h"
#include "dialogue/Driver.h"
#include "dialogue/GraphScreen.h"
#include "dialogue/RunState.h"
#include "real/RunTimeError.h"

namespace {

using namespace kyvadlo;

constexpr int exitNoTerminal = 254;
constexpr int exitBreak = 255;
constexpr int exitGraphicsError = 1;
constexpr int exitTerminalLost = 129;

// "Runtime error NNN at WHERE." on standard output, not through the console.
void writeRunTimeErrorMessage(const RunTimeError& e) {
    const std::string where = e.where.empty() ? "kyvadlo" : e.where;
    std::printf("Runtime error %03d at %s.\r\n", e.code, where.c_str());
    std::fflush(stdout);
}

// Runs the dialogue and closes the console; the status of the way out.
int run(Console& console, TtyTerminal& tty) {
    try {
        try {
            RunState state;
            runDialogue(console, state);
        } catch (const GraphicsNotInitialized&) {
            console.writeLine("BGI Error: Graphics not initialized (use InitGraph)");
            console.close();
            tty.restore();
            return exitGraphicsError;
        }
        console.close();
        tty.restore();
        return 0;
    } catch (const RunTimeError& e) {
        console.paint();
        tty.restore();
        // A signal now only cuts the message short: the status is decided.
        tty.holdStatus(e.code);
        writeRunTimeErrorMessage(e);
        return e.code;
    } catch (const BreakExit&) {
        tty.restore(/*discardInput=*/true);
        return exitBreak;
    } catch (const SignalExit& s) {
        tty.restore();
        return 128 + s.signal;
    } catch (const TerminalLost&) {
        return exitTerminalLost;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A command on the command line runs without the dialogue.
    DialogueOptions options;
    if (const auto status = runCommandLine(argc, argv, options)) {
        return *status;
    }
    std::string reason;
    auto tty = TtyTerminal::open(reason);
    if (!tty) {
        std::fprintf(stderr, "kyvadlo: needs a terminal to talk to (%s)\n", reason.c_str());
        return exitNoTerminal;
    }
    int status = 0;
    {
        Console console(*tty);
        status = run(console, *tty);
    }
    return status;
}
