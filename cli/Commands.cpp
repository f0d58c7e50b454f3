#include "cli/Command.h"
#include "cli/PictureCommands.h"

namespace kyvadlo {

std::vector<std::unique_ptr<Command>> allCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(makeSwingCommand());
    commands.push_back(makeGraphCommand());
    return commands;
}

}  // namespace kyvadlo
