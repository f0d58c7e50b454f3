// kyvadlo: the ballistic pendulum, one dialogue per run.
//
// main chooses how the dialogue talks (a command of the command line, the
// screen on the raw terminal, or a stream of lines), and runDialogueToEnd
// (dialogue/RunEnding.h) turns the ways out of a run into what the user sees
// last and into the exit status. Two kinds cannot come back there and end
// where they happen, with the statuses of the README: a signal at a step
// other than a wait for the terminal (console/TerminalSignals.h), and the
// graph window's display going away (display/SdlWindow.h).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/StreamTerminal.h"
#include "console/TtyTerminal.h"
#include "dialogue/CommandsLoader.h"
#include "dialogue/RunEnding.h"
#include "posix/StandardStreams.h"
#include "texts/EditionChoice.h"

namespace {

using namespace kyvadlo;

// The end of a run on the raw terminal or on the standard streams: the
// terminal's modes back, and the last message on standard output.
template <typename Terminal>
class TerminalEnding : public RunEnding {
public:
    explicit TerminalEnding(Terminal& terminal) : terminal_(terminal) {}

    void restore(bool discardInput) override { terminal_.restore(discardInput); }
    void holdStatus(int status) override { terminal_.holdStatus(status); }
    void writeLastMessage(std::string_view message) override {
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fflush(stdout);
    }
    void complain(std::string_view message) override {
        std::fwrite(message.data(), 1, message.size(), stderr);
    }

private:
    Terminal& terminal_;
};

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardStreams();
    // A command on the command line runs without the dialogue, from the
    // commands' module, which a run without words never loads.
    bool plainAskedFor = false;
    // The edition by --lang among the words or KYVADLO_LANG; the original
    // whatever the locale says of its language.
    const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Edition edition = editionChosen(words, processEnvironment()).value_or(Edition::original);
    if (argc > 1) {
        const CommandLineOutcome outcome = runCommandLineModule(argc, argv);
        if (!outcome.dialogue) {
            return outcome.status;
        }
        plainAskedFor = outcome.plain;
    }
    // The dialogue is a stream of lines when asked for, on a terminal that
    // cannot move its cursor, and where there is no terminal at all.
    const char* term = std::getenv("TERM");
    const bool plain = plainAskedFor || (term != nullptr && std::string_view(term) == "dumb");
    std::string reason;
    if (!plain) {
        bool absent = false;
        if (auto tty = TtyTerminal::open(reason, &absent)) {
            Console console(*tty);
            TerminalEnding ending(*tty);
            return runDialogueToEnd(console, ending, edition);
        }
        if (!absent) {
            std::fprintf(stderr, "kyvadlo: needs a terminal to talk to (%s)\n", reason.c_str());
            return exitStatus::noTerminal;
        }
    }
    auto stream = StreamTerminal::open(reason);
    if (!stream) {
        std::fprintf(stderr, "kyvadlo: %s\n", reason.c_str());
        return exitStatus::noTerminal;
    }
    Console console(*stream, ConsoleMode::lines);
    TerminalEnding ending(*stream);
    return runDialogueToEnd(console, ending, edition);
}
