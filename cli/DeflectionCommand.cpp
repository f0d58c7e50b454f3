/*
 * Offers the deflection command's options and, when run, turns the given speed and the pendulum's
 * parameters into a printed report. The words must be set before summary and addOptions, which
 * take their texts from them, and addOptions must precede run, which uses vsOption_.
 */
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
    vsOption_ = command.add_option("--vs", vs_, words()("help.deflection_vs"))
                    ->type_name(words()("help.speed"));
    parameters_.addTo(command, words());
    output_.addTo(command, words());
}

void DeflectionCommand::run(std::ostream& out) {
    // Comes before vs_ is read, so that a missing --vs is reported as missing and not as a
    // malformed number.
    requireGiven(*vsOption_, name());
    const Real vs = readOptionReal("--vs", vs_);
    checkSpeed(warnings(), "--vs", vs.value());
    const OutputStyle style = output_.resolve();
    const PendulumParameters p = parameters_.resolve(&warnings());
    const DeflectionReport report = computeDeflectionReport(p, vs);
    printResults(out, deflectionResults(report, edition()), style);
}

}  // namespace kyvadlo
