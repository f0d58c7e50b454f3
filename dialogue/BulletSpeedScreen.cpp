#include "dialogue/BulletSpeedScreen.h"

#include "dialogue/Answers.h"
#include "dialogue/Output.h"
#include "physics/BulletSpeed.h"
#include "physics/Deflection.h"
#include "real/RunTimeError.h"

namespace kyvadlo {

void computeBulletSpeed(Console& console, RunState& state) {
    const PendulumParameters& p = state.parameters;

    console.writeLine("Zadat:");
    console.writeLine("      1) Vychylku-uhel");
    console.writeLine("      2) Souradnici x");
    console.writeLine("      3) Souradnici y");
    state.menuChoice = readMenuAnswer(console);

    // Any other answer asks for nothing and keeps f, still 0 in this run.
    // The inverses cover the whole swing, so a coordinate beyond 90 degrees
    // gives the speed of that deflection.
    if (state.menuChoice == 1) {
        const Real degrees = readRealAnswer(console, "Vychylka f:");
        state.f = withLocation("radiansFromDegrees", radiansFromDegrees, degrees);
    }
    if (state.menuChoice == 2) {
        state.coord = readRealAnswer(console, "Souradnice x:");
        state.u = withLocation("sineFromX", sineFromX, p, state.coord);
        state.f = withLocation("angleFromSine", angleFromSine, state.u);
    }
    if (state.menuChoice == 3) {
        state.coord = readRealAnswer(console, "Souradnice y:");
        state.u = withLocation("cosineFromY", cosineFromY, p, state.coord);
        state.f = withLocation("angleFromCosine", angleFromCosine, state.u);
    }

    state.vs = withLocation("speedWithoutDrag", speedWithoutDrag, p, state.f);
    writeResultLine(console, "Rychlost bez odporu vs=", state.vs);
    state.vs = withLocation("speedWithDrag", speedWithDrag, p, state.coefficients.b, state.f);
    writeResultLine(console, "Rychlost s odporem vs=", state.vs);
    console.waitForKey();
}

}  // namespace kyvadlo
