#include "cli/Command.h"

namespace kyvadlo {

std::vector<std::unique_ptr<Command>> allCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    return commands;
}

}  // namespace kyvadlo
