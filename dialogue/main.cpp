// kyvadlo: the ballistic pendulum, one dialogue per run.
//
// This is the one place that turns the ways out of a run into what the user
// sees last and into the exit status. Two kinds cannot come back here and
// end where they happen, with the statuses of the README: a signal at a
// step other than a wait for the terminal (console/TerminalSignals.h), and
// the graph window's display going away (display/SdlWindow.h).

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "console/Console.h"
#include "console/StreamTerminal.h"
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
constexpr int exitInputEnded = 252;

// "Runtime error NNN at WHERE." on standard output, not through the console.
void writeRunTimeErrorMessage(const RunTimeError& e) {
    const std::string where = e.where.empty() ? "kyvadlo" : e.where;
    std::printf("Runtime error %03d at %s.\r\n", e.code, where.c_str());
    std::fflush(stdout);
}

// Runs the dialogue and closes the console; the status of the way out. The
// terminal is the raw one of the screen dialogue or the streams of the plain
// one.
template <typename Terminal>
int run(Console& console, Terminal& tty) {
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
    } catch (const InputEnded&) {
        tty.restore();
        std::fprintf(stderr, "kyvadlo: the input ended before the dialogue did\n");
        return exitInputEnded;
    } catch (const std::bad_alloc&) {
        // Out of memory: nothing more is drawn, which could need more.
        const RunTimeError e{errc::heapOverflow, ""};
        tty.restore();
        tty.holdStatus(e.code);
        writeRunTimeErrorMessage(e);
        return e.code;
    }
}

bool hasControllingTerminal() {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A command on the command line runs without the dialogue.
    DialogueOptions options;
    if (const auto status = runCommandLine(argc, argv, options)) {
        return *status;
    }
    // The dialogue is a stream of lines when asked for, on a terminal that
    // cannot move its cursor, and where there is no terminal at all.
    const char* term = std::getenv("TERM");
    const bool plain = options.plain || (term != nullptr && std::string_view(term) == "dumb") ||
                       !hasControllingTerminal();
    std::string reason;
    if (!plain) {
        auto tty = TtyTerminal::open(reason);
        if (!tty) {
            std::fprintf(stderr, "kyvadlo: needs a terminal to talk to (%s)\n", reason.c_str());
            return exitNoTerminal;
        }
        Console console(*tty);
        return run(console, *tty);
    }
    auto stream = StreamTerminal::open(reason);
    if (!stream) {
        std::fprintf(stderr, "kyvadlo: %s\n", reason.c_str());
        return exitNoTerminal;
    }
    Console console(*stream, ConsoleMode::lines);
    return run(console, *stream);
}
