/*
 * Holds one list of functions that make the commands and builds fresh sets of command objects from
 * it. The whole set goes to the command line, and the entries marked as fuzzed form the smaller
 * one. Each call makes new objects, which the caller owns.
 */
#include "cli/Command.h"

#include <memory>

#include "cli/DeflectionCommand.h"
#include "cli/FitCommand.h"
#include "cli/GraphCommand.h"
#include "cli/SpeedCommand.h"
#include "cli/SwingCommand.h"
#include "cli/TableCommand.h"

namespace kyvadlo {

namespace {

template <typename C>
std::unique_ptr<Command> make() {
    return std::make_unique<C>();
}

}  // namespace

const std::vector<ListedCommand>& commandList() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The parser adds its subcommands in this order.
    static const std::vector<ListedCommand> list = {
        {make<DeflectionCommand>, /*fuzzed=*/true},
        {make<SpeedCommand>, /*fuzzed=*/true},
        {make<TableCommand>, /*fuzzed=*/true},
        {make<FitCommand>, /*fuzzed=*/false},  // a fuzz target of its own
        {makeSwingCommand, /*fuzzed=*/false},  // shows on the display
        {makeGraphCommand, /*fuzzed=*/false},  // shows on the display
    };
    return list;
}

std::vector<std::unique_ptr<Command>> allCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    for (const ListedCommand& listed : commandList()) {
        commands.push_back(listed.make());
    }
    return commands;
}

std::vector<std::unique_ptr<Command>> fuzzedCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    for (const ListedCommand& listed : commandList()) {
        if (listed.fuzzed) {
            commands.push_back(listed.make());
        }
    }
    return commands;
}

}  // namespace kyvadlo
