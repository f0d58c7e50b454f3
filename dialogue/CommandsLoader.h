#pragma once

namespace kyvadlo {

// What the command line asked for, from the commands' module
// (cli/CommandsModule.h), loaded only now.
struct CommandLineOutcome {
    bool dialogue = false;  // run the dialogue, with:
    bool plain = false;     // the dialogue as a stream of lines
    int status = 0;         // otherwise the exit status of the command
};

// Runs the command line of a program given words. Words that only choose
// how the dialogue runs (`--plain`, `--lang cs`) are told apart here and
// load nothing. A module that cannot be loaded is
// said on standard error, with exitStatus::commandsMissing.
CommandLineOutcome runCommandLineModule(int argc, char** argv);

}  // namespace kyvadlo
