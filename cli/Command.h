#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/Warnings.h"
#include "texts/CommandTexts.h"
#include "texts/Edition.h"

namespace CLI {
class App;
}

namespace kyvadlo {

// One batch command of the command line ("kyvadlo NAME ..."). The command
// line makes a subcommand for each, lets the command declare its options on
// it, parses, and runs the one chosen.
class Command {
public:
    virtual ~Command() = default;

    // The word that names it on the command line.
    virtual std::string name() const = 0;
    // One line for the list of commands in the help.
    virtual std::string summary() const = 0;
    // Declares the options on the command's subcommand, bound to members of
    // the command, with their help in the words().
    virtual void addOptions(CLI::App& command) = 0;
    // Runs after a successful parse and writes the results to `out`.
    // Throws UsageError for a value the parser could not judge, and
    // CommandFailure when a computation or the parameter file fails.
    virtual void run(std::ostream& out) = 0;

    // The words of its help and messages, in the user's language: the
    // command line sets them before it asks for the summary.
    void setWords(CommandWords words) { words_ = words; }

    // Where run says its warnings: the command line sets them, with
    // --strict or without, before it runs the command.
    void setWarnings(Warnings warnings) { warnings_ = std::move(warnings); }
    const Warnings& warningsSaid() const { return warnings_; }
    // The words of its text results (--lang, KYVADLO_LANG or the locale);
    // the command line sets it before it runs the command.
    void setEdition(Edition edition) { edition_ = edition; }

protected:
    const CommandWords& words() const { return words_; }
    Warnings& warnings() { return warnings_; }
    Edition edition() const { return edition_; }

private:
    CommandWords words_;
    Warnings warnings_;
    Edition edition_ = Edition::original;
};

// A command in the one list of commands (cli/Commands.cpp): how to make it,
// and whether the command line's fuzz target runs it (a command that ends
// by itself, with no display to wait on and no work of seconds).
struct ListedCommand {
    std::unique_ptr<Command> (*make)();
    bool fuzzed;
};

// Every command, in the order of the help. A new command is one class and
// one line in this list.
const std::vector<ListedCommand>& commandList();

// Every command of the list, made afresh, for the help and the parser.
std::vector<std::unique_ptr<Command>> allCommands();

// Those of the list that the fuzz target runs.
std::vector<std::unique_ptr<Command>> fuzzedCommands();

}  // namespace kyvadlo
