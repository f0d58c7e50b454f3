#include "dialogue/DeflectionScreen.h"

#include "dialogue/Answers.h"
#include "dialogue/Output.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "real/RunTimeError.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {

// Each value is formed just before its line, so a failure leaves the lines
// before it on the screen.
void printDeflectionLines(Console& console, Edition edition, Real alpha, Real l) {
    writeResultLine(console, dialogueText(edition, DialogueText::xResult), xCoordinate(alpha, l));
    writeResultLine(console, dialogueText(edition, DialogueText::yResult), yCoordinate(alpha, l));
    writeResultLine(console, dialogueText(edition, DialogueText::angleResult),
                    degreesFromRadians(alpha));
}

void computeDeflection(Console& console, RunState& state) {
    const PendulumParameters& p = state.parameters;
    BalanceCoefficients& c = state.coefficients;
    const auto text = [&state](DialogueText key) { return dialogueText(state.edition, key); };

    state.vs = readRealAnswer(console, text(DialogueText::bulletSpeedPrompt));

    // Without drag the energy of the swing gives the cosine of the
    // deflection directly; its angle runs over the whole swing, so a
    // deflection beyond 90 degrees shows as such.
    state.u = withLocation("deflectionCosine", deflectionCosine, p, state.vs);
    state.f = withLocation("angleFromCosine", angleFromCosine, state.u);
    console.writeLine(text(DialogueText::withoutDragHeading));
    withLocation("printDeflectionLines", printDeflectionLines, console, state.edition, state.f,
                 p.l);

    c = withLocation("computeBalanceCoefficients", computeBalanceCoefficients, p, state.vs, c.b);
    console.writeLine();
    writeResultLine(console, text(DialogueText::k1Result), c.k1);
    writeResultLine(console, text(DialogueText::k2Result), c.k2);
    writeResultLine(console, text(DialogueText::k3Result), c.k3);
    writeResultLine(console, text(DialogueText::bResult), c.b);
    console.writeLine();
    console.writeLine(text(DialogueText::balanceEquation));

    const DragSearch search = withLocation("findDragDeflection", findDragDeflection, c);
    state.fi = search.fi;
    state.h = search.h;
    console.writeLine();
    console.writeLine(text(DialogueText::withDragHeading));
    withLocation("printDeflectionLines", printDeflectionLines, console, state.edition, state.fi,
                 p.l);
}

}  // namespace kyvadlo
