/*
 * Turns one given deflection into two bullet speeds, without and with drag. The sub-menu answer
 * picks what is typed, an angle, x or y; each of these ends as the angle f in radians, from which
 * both speeds are computed. The driver must have filled the parameters and the coefficient b
 * before this screen runs.
 */
#include "dialogue/BulletSpeedScreen.h"

#include "dialogue/Answers.h"
#include "dialogue/Output.h"
#include "physics/BulletSpeed.h"
#include "physics/Deflection.h"
#include "real/RunTimeError.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {

void computeBulletSpeed(Console& console, RunState& state) {
    const PendulumParameters& p = state.parameters;
    const auto text = [&state](DialogueText key) { return dialogueText(state.edition, key); };

    console.writeLine(text(DialogueText::speedMenuTitle));
    console.writeLine(text(DialogueText::speedMenuAngle));
    console.writeLine(text(DialogueText::speedMenuX));
    console.writeLine(text(DialogueText::speedMenuY));
    // Overwrites the main menu's 2; the driver does not look at menuChoice again after this
    // screen.
    state.menuChoice = readMenuAnswer(console);

    // Any other answer asks for nothing and keeps f, still 0 in this run.
    // The inverses cover the whole swing, so a coordinate beyond 90 degrees
    // gives the speed of that deflection.
    if (state.menuChoice == 1) {
        const Real degrees = readRealAnswer(console, text(DialogueText::anglePrompt));
        state.f = withLocation("radiansFromDegrees", radiansFromDegrees, degrees);
    }
    if (state.menuChoice == 2) {
        state.coord = readRealAnswer(console, text(DialogueText::xPrompt));
        // u holds the sine here but the cosine for choice 3, so each must go to its own inverse.
        state.u = withLocation("sineFromX", sineFromX, p, state.coord);
        state.f = withLocation("angleFromSine", angleFromSine, state.u);
    }
    if (state.menuChoice == 3) {
        state.coord = readRealAnswer(console, text(DialogueText::yPrompt));
        state.u = withLocation("cosineFromY", cosineFromY, p, state.coord);
        state.f = withLocation("angleFromCosine", angleFromCosine, state.u);
    }

    state.vs = withLocation("speedWithoutDrag", speedWithoutDrag, p, state.f);
    writeResultLine(console, text(DialogueText::speedWithoutDragResult), state.vs);
    // vs is reused, so the speed without drag must be printed before this line; the one with drag
    // stays in the state.
    state.vs = withLocation("speedWithDrag", speedWithDrag, p, state.coefficients.b, state.f);
    writeResultLine(console, text(DialogueText::speedWithDragResult), state.vs);
    console.waitForKey();
}

}  // namespace kyvadlo
