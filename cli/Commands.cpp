#include "cli/Command.h"

#include "cli/DeflectionCommand.h"
#include "cli/FitCommand.h"
#include "cli/PictureCommands.h"
#include "cli/SpeedCommand.h"
#include "cli/TableCommand.h"

namespace kyvadlo {

std::vector<std::unique_ptr<Command>> allCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<DeflectionCommand>());
    commands.push_back(std::make_unique<SpeedCommand>());
    commands.push_back(std::make_unique<TableCommand>());
    commands.push_back(std::make_unique<FitCommand>());
    commands.push_back(makeSwingCommand());
    commands.push_back(makeGraphCommand());
    return commands;
}

}  // namespace kyvadlo
