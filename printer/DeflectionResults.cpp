#include "printer/DeflectionResults.h"

#include <sstream>

#include "printer/JsonPrinter.h"
#include "printer/ParametersRecord.h"
#include "printer/TextLines.h"

namespace kyvadlo {

namespace {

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

Record positionRecord(const BallPosition& at) {
    Record r;
    r.add("x", at.x.value()).add("y", at.y.value()).add("deflection_deg", at.degrees.value());
    return r;
}

}  // namespace

Results deflectionResults(const DeflectionReport& report) {
    const BalanceCoefficients& c = report.coefficients;
    const EnergyLedger& e = report.energy;
    Record coefficients;
    coefficients.add("k1", c.k1.value())
        .add("k2", c.k2.value())
        .add("k3", c.k3.value())
        .add("b", c.b.value());
    Record energy;
    energy.add("bullet_j", e.bullet.value())
        .add("after_collision_j", e.afterCollision.value())
        .add("kept_fraction", e.keptFraction.value())
        .add("top_without_drag_j", e.topWithoutDrag.value())
        .add("top_with_drag_j", e.topWithDrag.value())
        .add("lost_to_drag_j", e.lostToDrag.value());
    Results results;
    results.record.add("parameters", parametersRecord(report.parameters))
        .add("vs", report.vs.value())
        .add("without_drag", positionRecord(report.withoutDrag), Flatten::prefixed)
        .add("with_drag", positionRecord(report.withDrag), Flatten::prefixed)
        .add("coefficients", std::move(coefficients))
        .add("energy", std::move(energy));
    results.text = [report](std::ostream& out) { writeText(out, report); };
    return results;
}

std::string deflectionJson(const PendulumParameters& p, Real vs) {
    std::ostringstream out;
    printJson(out, deflectionResults(computeDeflectionReport(p, vs)).record);
    return out.str();
}

}  // namespace kyvadlo
