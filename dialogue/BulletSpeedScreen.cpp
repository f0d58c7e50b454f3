#include "dialogue/Output.h"
#include "dialogue/Screens.h"
#include "physics/BulletSpeed.h"
#include "physics/Deflection.h"
#include "real/RunTimeError.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

// The typed value after its prompt.
Real readAfterPrompt(Console& console, const char* prompt) {
    console.writePrompt(prompt);
    return withLocation("readReal", [&] { return readReal(console.input()); });
}

}  // namespace

void computeBulletSpeed(Console& console, RunState& state) {
    const PendulumParameters& p = state.parameters;

    console.writeLine("Zadat:");
    console.writeLine("      1) Vychylku-uhel");
    console.writeLine("      2) Souradnici x");
    console.writeLine("      3) Souradnici y");
    state.menuChoice =
        withLocation("readMenuNumber", [&] { return readMenuNumber(console.input()); });

    // Any other answer asks for nothing and keeps f, still 0 in this run.
    // The inverses cover the whole swing, so a coordinate beyond 90 degrees
    // gives the speed of that deflection.
    if (state.menuChoice == 1) {
        const Real degrees = readAfterPrompt(console, "Vychylka f:");
        state.f = withLocation("radiansFromDegrees", [&] { return radiansFromDegrees(degrees); });
    }
    if (state.menuChoice == 2) {
        state.coord = readAfterPrompt(console, "Souradnice x:");
        state.u = withLocation("sineFromX", [&] { return sineFromX(p, state.coord); });
        state.f = withLocation("angleFromSine", [&] { return angleFromSine(state.u); });
    }
    if (state.menuChoice == 3) {
        state.coord = readAfterPrompt(console, "Souradnice y:");
        state.u = withLocation("cosineFromY", [&] { return cosineFromY(p, state.coord); });
        state.f = withLocation("angleFromCosine", [&] { return angleFromCosine(state.u); });
    }

    state.vs = withLocation("speedWithoutDrag", [&] { return speedWithoutDrag(p, state.f); });
    writeResultLine(console, "Rychlost bez odporu vs=", state.vs);
    state.vs = withLocation("speedWithDrag",
                            [&] { return speedWithDrag(p, state.coefficients.b, state.f); });
    writeResultLine(console, "Rychlost s odporem vs=", state.vs);
    console.waitForKey();
}

}  // namespace kyvadlo
