/*
 * Arranges a computed deflection report for output in two forms at once. The record holds plain
 * numbers under fixed names for JSON and CSV, while the text form is kept as a function that
 * writes the lines when it is called. The edition chooses the words of the text and leaves the
 * record untouched. The JSON shortcut computes the report, builds the same results and prints
 * their record, so its names cannot drift from those of the command.
 */
#include "printer/DeflectionResults.h"

#include <sstream>

#include "printer/JsonPrinter.h"
#include "printer/ParametersRecord.h"
#include "printer/TextLines.h"
#include "texts/DialogueTexts.h"
#include "texts/ResultTexts.h"

namespace kyvadlo {

namespace {

// The dialogue's lines of choice 1 in its words, then the energy ledger.
void writeText(std::ostream& out, const DeflectionReport& r, Edition edition) {
    const auto said = [edition](DialogueText key) { return dialogueText(edition, key); };
    const auto label = [edition](ResultText key) { return resultText(edition, key); };
    // Shared by both halves of the text, so the positions without and with drag are worded and
    // ordered alike; the headings before them tell them apart.
    const auto position = [&](const BallPosition& at) {
        writeTextLine(out, said(DialogueText::xResult), at.x);
        writeTextLine(out, said(DialogueText::yResult), at.y);
        writeTextLine(out, said(DialogueText::angleResult), at.degrees);
    };
    out << said(DialogueText::withoutDragHeading) << '\n';
    position(r.withoutDrag);
    out << '\n';
    writeTextLine(out, said(DialogueText::k1Result), r.coefficients.k1);
    writeTextLine(out, said(DialogueText::k2Result), r.coefficients.k2);
    writeTextLine(out, said(DialogueText::k3Result), r.coefficients.k3);
    writeTextLine(out, said(DialogueText::bResult), r.coefficients.b);
    out << '\n' << said(DialogueText::balanceEquation) << "\n\n";
    out << said(DialogueText::withDragHeading) << '\n';
    position(r.withDrag);
    out << '\n';
    writeTextLine(out, label(ResultText::energyOfBullet), r.energy.bullet);
    writeTextLine(out, label(ResultText::energyAfterImpact), r.energy.afterCollision);
    writeTextLine(out, label(ResultText::keptFraction), r.energy.keptFraction);
    writeTextLine(out, label(ResultText::energyAtTopWithoutDrag), r.energy.topWithoutDrag);
    writeTextLine(out, label(ResultText::energyAtTopWithDrag), r.energy.topWithDrag);
    writeTextLine(out, label(ResultText::energyLostToDrag), r.energy.lostToDrag);
}

// The same three names serve both positions; the record that takes them in has to keep them apart.
Record positionRecord(const BallPosition& at) {
    Record r;
    r.add("x", at.x.value()).add("y", at.y.value()).add("deflection_deg", at.degrees.value());
    return r;
}

}  // namespace

Results deflectionResults(const DeflectionReport& report, Edition edition) {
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
    // The prefix is needed on a CSV line, where both positions would otherwise yield columns named
    // x, y and deflection_deg. With it they become without_drag_x, with_drag_x and so on. In JSON
    // the nesting already separates them.
    results.record.add("parameters", parametersRecord(report.parameters))
        .add("vs", report.vs.value())
        .add("without_drag", positionRecord(report.withoutDrag), Flatten::prefixed)
        .add("with_drag", positionRecord(report.withDrag), Flatten::prefixed)
        .add("coefficients", std::move(coefficients))
        .add("energy", std::move(energy));
    // The report is captured by value, because the text may be written after the caller's report
    // is gone. With a reference, the temporary report in deflectionJson would be dangling as soon
    // as its statement ended.
    results.text = [report, edition](std::ostream& out) { writeText(out, report, edition); };
    return results;
}

std::string deflectionJson(const PendulumParameters& p, Real vs) {
    std::ostringstream out;
    // No edition is passed, as the default affects the text form alone and that is not printed
    // here.
    printJson(out, deflectionResults(computeDeflectionReport(p, vs)).record);
    return out.str();
}

}  // namespace kyvadlo
