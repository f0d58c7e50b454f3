#include "cli/DeflectionCommand.h"

#include <CLI/CLI.hpp>

#include "analysis/DeflectionReport.h"
#include "cli/CommandErrors.h"
#include "cli/CsvWriter.h"
#include "cli/JsonWriter.h"
#include "cli/OptionValues.h"
#include "cli/TextLines.h"

namespace kyvadlo {

namespace {

// The lines of the dialogue's choice 1 after the typed speed, then the
// energy in the same style.
void writeText(std::ostream& out, const DeflectionReport& r) {
    const auto position = [&](const BallPosition& at) {
        writeTextLine(out, "Souradnice x=", at.x);
        writeTextLine(out, "Souradnice y=", at.y);
        writeTextLine(out, "Vychylka f=", at.degrees);
    };
    out << "Bez odporu vzduchu:\n";
    position(r.withoutDrag);
    out << '\n';
    writeTextLine(out, "k1=", r.coefficients.k1);
    writeTextLine(out, "k2=", r.coefficients.k2);
    writeTextLine(out, "k3=", r.coefficients.k3);
    writeTextLine(out, "b=", r.coefficients.b);
    out << "\nk1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f)\n\n";
    out << "S odporem vzduchu:\n";
    position(r.withDrag);
    out << '\n';
    writeTextLine(out, "Energie strely E=", r.energy.bullet);
    writeTextLine(out, "Energie po srazce E=", r.energy.afterCollision);
    writeTextLine(out, "Zachovany podil energie=", r.energy.keptFraction);
    writeTextLine(out, "Energie ve vychylce bez odporu E=", r.energy.topWithoutDrag);
    writeTextLine(out, "Energie ve vychylce s odporem E=", r.energy.topWithDrag);
    writeTextLine(out, "Energie ztracena odporem vzduchu E=", r.energy.lostToDrag);
}

void writeCsv(std::ostream& out, const DeflectionReport& r, char separator) {
    writeCsvLine(out,
                 {"ms",
                  "mk",
                  "r",
                  "l",
                  "vs",
                  "without_drag_x",
                  "without_drag_y",
                  "without_drag_deflection_deg",
                  "with_drag_x",
                  "with_drag_y",
                  "with_drag_deflection_deg",
                  "k1",
                  "k2",
                  "k3",
                  "b",
                  "bullet_j",
                  "after_collision_j",
                  "kept_fraction",
                  "top_without_drag_j",
                  "top_with_drag_j",
                  "lost_to_drag_j"},
                 separator);
    std::vector<std::string> fields;
    for (const Real v : {r.parameters.ms,
                         r.parameters.mk,
                         r.parameters.r,
                         r.parameters.l,
                         r.vs,
                         r.withoutDrag.x,
                         r.withoutDrag.y,
                         r.withoutDrag.degrees,
                         r.withDrag.x,
                         r.withDrag.y,
                         r.withDrag.degrees,
                         r.coefficients.k1,
                         r.coefficients.k2,
                         r.coefficients.k3,
                         r.coefficients.b,
                         r.energy.bullet,
                         r.energy.afterCollision,
                         r.energy.keptFraction,
                         r.energy.topWithoutDrag,
                         r.energy.topWithDrag,
                         r.energy.lostToDrag}) {
        fields.push_back(csvNumber(v.value()));
    }
    writeCsvLine(out, fields, separator);
}

Json positionJson(const BallPosition& at) {
    return Json::object(
        {{"x", at.x.value()}, {"y", at.y.value()}, {"deflection_deg", at.degrees.value()}});
}

void writeJson(std::ostream& out, const DeflectionReport& r) {
    const BalanceCoefficients& c = r.coefficients;
    const EnergyLedger& e = r.energy;
    Json::object({{"parameters", parametersJson(r.parameters)},
                  {"vs", r.vs.value()},
                  {"without_drag", positionJson(r.withoutDrag)},
                  {"with_drag", positionJson(r.withDrag)},
                  {"coefficients", Json::object({{"k1", c.k1.value()},
                                                 {"k2", c.k2.value()},
                                                 {"k3", c.k3.value()},
                                                 {"b", c.b.value()}})},
                  {"energy", Json::object({{"bullet_j", e.bullet.value()},
                                           {"after_collision_j", e.afterCollision.value()},
                                           {"kept_fraction", e.keptFraction.value()},
                                           {"top_without_drag_j", e.topWithoutDrag.value()},
                                           {"top_with_drag_j", e.topWithDrag.value()},
                                           {"lost_to_drag_j", e.lostToDrag.value()}})}})
        .write(out);
}

}  // namespace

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
    if (vsOption_->count() == 0) {
        throw UsageError{pick(language, "deflection: --vs SPEED is required",
                              "deflection: chybi volba --vs RYCHLOST")};
    }
    const Real vs = readOptionReal("--vs", vs_, language);
    const OutputStyle style = output_.resolve(language);
    const PendulumParameters p = parameters_.resolve(language);
    const DeflectionReport report = computeDeflectionReport(p, vs);
    switch (style.format) {
        case OutputFormat::text:
            writeText(out, report);
            break;
        case OutputFormat::csv:
            writeCsv(out, report, style.separator);
            break;
        case OutputFormat::json:
            writeJson(out, report);
            break;
    }
}

}  // namespace kyvadlo
