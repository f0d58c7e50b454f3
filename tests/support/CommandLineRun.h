#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "texts/Language.h"

namespace kyvadlo::testing {

// What the command line gave, run in this process.
struct CommandLineRun {
    std::optional<int> status;  // none: the dialogue's to run
    std::string out;            // what went to standard output
    std::string err;            // what went to standard error
};

// Runs the command line on `args` (the program's name left out) with its
// messages in `language`: with the program's own commands, or with
// `commands` in their place when some are given.
CommandLineRun runCommandLineHere(const std::vector<std::string>& args,
                                  Language language = Language::english,
                                  std::vector<std::unique_ptr<Command>> commands = {});

}  // namespace kyvadlo::testing
