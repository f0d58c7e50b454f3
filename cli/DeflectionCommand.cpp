#include "cli/DeflectionCommand.h"

#include <CLI/CLI.hpp>

#include "analysis/DeflectionReport.h"
#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "printer/DeflectionResults.h"
#include "printer/Printer.h"
#include "texts/CommandTexts.h"

namespace kyvadlo {

std::string DeflectionCommand::summary() const {
    return words()("help.deflection");
}

void DeflectionCommand::addOptions(CLI::App& command) {
    const Language language = words().language();
    vsOption_ =
        command.add_option("--vs", vs_, std::string(commandText("help.deflection_vs", language)))
            ->type_name(std::string(commandText("help.speed", language)));
    parameters_.addTo(command, language);
    output_.addTo(command, language);
}

void DeflectionCommand::run(std::ostream& out) {
    const Language language = words().language();
    requireGiven(*vsOption_, name());
    const Real vs = readOptionReal("--vs", vs_);
    checkSpeed(warnings(), "--vs", vs.value());
    const OutputStyle style = output_.resolve();
    const PendulumParameters p = parameters_.resolve(language, &warnings());
    const DeflectionReport report = computeDeflectionReport(p, vs);
    printResults(out, deflectionResults(report, edition()), style);
}

}  // namespace kyvadlo
