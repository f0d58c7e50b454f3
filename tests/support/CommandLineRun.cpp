/*
 * Runs the command line inside the test's own process, with string streams in place of the
 * standard ones, and hands back what it wrote and its status.
 */
#include "tests/support/CommandLineRun.h"

#include <sstream>
#include <utility>

#include "cli/CommandLine.h"

namespace kyvadlo::testing {

CommandLineRun runCommandLineHere(const std::vector<std::string>& args, Language language,
                                  std::vector<std::unique_ptr<Command>> commands) {
    std::ostringstream out;
    std::ostringstream err;
    DialogueOptions dialogue;
    CommandLineRun run;
    // An empty list selects the overload that brings its own commands.
    run.status = commands.empty()
                     ? runCommandLine(args, out, err, language, dialogue)
                     : runCommandLine(args, out, err, language, dialogue, std::move(commands));
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace kyvadlo::testing
