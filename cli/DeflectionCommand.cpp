#include "cli/DeflectionCommand.h"

#include <CLI/CLI.hpp>

#include "analysis/DeflectionReport.h"
#include "cli/CommandErrors.h"
#include "cli/OptionValues.h"
#include "printer/DeflectionResults.h"
#include "printer/Printer.h"

namespace kyvadlo {

std::string DeflectionCommand::summary(Language language) const {
    return pick(language, "the deflection for a bullet speed, without and with air drag",
                "vychylka kyvadla z rychlosti strely, bez odporu vzduchu i s nim");
}

void DeflectionCommand::addOptions(CLI::App& command, Language language) {
    vsOption_ = command
                    .add_option("--vs", vs_,
                                pick(language, "the bullet speed, m/s", "rychlost strely, m/s"))
                    ->type_name(pick(language, "SPEED", "RYCHLOST"));
    parameters_.addTo(command, language);
    output_.addTo(command, language);
}

void DeflectionCommand::run(std::ostream& out, Language language) {
    requireGiven(*vsOption_, name(), language);
    const Real vs = readOptionReal("--vs", vs_, language);
    checkSpeed(warnings(), "--vs", vs.value());
    const OutputStyle style = output_.resolve(language);
    const PendulumParameters p = parameters_.resolve(language, &warnings());
    const DeflectionReport report = computeDeflectionReport(p, vs);
    printResults(out, deflectionResults(report), style);
}

}  // namespace kyvadlo
