#include "dialogue/DeflectionScreen.h"

#include "dialogue/Answers.h"
#include "dialogue/Output.h"
#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "real/RunTimeError.h"

namespace kyvadlo {

// Each value is formed just before its line, so a failure leaves the lines
// before it on the screen.
void printDeflectionLines(Console& console, Real alpha, Real l) {
    writeResultLine(console, "Souradnice x=", xCoordinate(alpha, l));
    writeResultLine(console, "Souradnice y=", yCoordinate(alpha, l));
    writeResultLine(console, "Vychylka f=", degreesFromRadians(alpha));
}

void computeDeflection(Console& console, RunState& state) {
    const PendulumParameters& p = state.parameters;
    BalanceCoefficients& c = state.coefficients;

    state.vs = readRealAnswer(console, "Rychlst strely vs:");

    // Without drag the energy of the swing gives the cosine of the
    // deflection directly; its angle runs over the whole swing, so a
    // deflection beyond 90 degrees shows as such.
    state.u = withLocation("deflectionCosine", deflectionCosine, p, state.vs);
    state.f = withLocation("angleFromCosine", angleFromCosine, state.u);
    console.writeLine("Bez odporu vzduchu:");
    withLocation("printDeflectionLines", printDeflectionLines, console, state.f, p.l);

    c = withLocation("computeBalanceCoefficients", computeBalanceCoefficients, p, state.vs, c.b);
    console.writeLine();
    writeResultLine(console, "k1=", c.k1);
    writeResultLine(console, "k2=", c.k2);
    writeResultLine(console, "k3=", c.k3);
    writeResultLine(console, "b=", c.b);
    console.writeLine();
    console.writeLine("k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f)");

    const DragSearch search = withLocation("findDragDeflection", findDragDeflection, c);
    state.fi = search.fi;
    state.h = search.h;
    console.writeLine();
    console.writeLine("S odporem vzduchu:");
    withLocation("printDeflectionLines", printDeflectionLines, console, state.fi, p.l);
}

}  // namespace kyvadlo
