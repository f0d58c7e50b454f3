#include "dialogue/Driver.h"

#include "dialogue/DerivationPages.h"
#include "dialogue/GraphScreen.h"
#include "dialogue/Screens.h"
#include "physics/Coefficients.h"
#include "physics/PendulumParameters.h"
#include "real/RunTimeError.h"
#include "storage/ParameterFile.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

bool isYes(unsigned char answer) {
    return answer == 'a' || answer == 'A';
}

}  // namespace

void runDialogue(Console& console, RunState& state) {
    console.clearScreen();
    console.writePrompt("Matematicky aparat a/n...");
    state.answerLetter =
        withLocation("readAnswerLetter", [&] { return readAnswerLetter(console.input()); });
    if (isYes(state.answerLetter)) {
        withLocation("showDerivationPages", [&] { showDerivationPages(console, state); });
    }

    console.clearScreen();
    console.writePrompt("Zadat parametry a/n...");
    state.answerLetter =
        withLocation("readAnswerLetter", [&] { return readAnswerLetter(console.input()); });
    if (isYes(state.answerLetter)) {
        withLocation("enterAndSaveParameters",
                     [&] { enterAndSaveParameters(console, state.parameters); });
    } else {
        state.parameters = withLocation("loadParameters", [&] { return loadParameters(); });
    }

    // The menu follows directly below the last line written.
    console.writeLine("Co pocitat :");
    console.writeLine("              1) vychylku kyvadla");
    console.writeLine("              2) rychlost strely");
    state.menuChoice =
        withLocation("readMenuNumber", [&] { return readMenuNumber(console.input()); });

    // b is needed by both computations and is formed before the answer is
    // looked at, so impossible parameters stop every run here.
    state.coefficients.b = withLocation("computeDragCoefficient",
                                        [&] { return computeDragCoefficient(state.parameters); });

    if (state.menuChoice == 1) {
        withLocation("computeDeflection", [&] { computeDeflection(console, state); });
        console.writeLine();
        console.writePrompt("Zobrazit graf-1");
        state.menuChoice =
            withLocation("readMenuNumber", [&] { return readMenuNumber(console.input()); });
        if (state.menuChoice == 1) {
            withLocation("showBalanceGraph", [&] { showBalanceGraph(console, state); });
        } else {
            state.menuChoice = 0;
        }
    }
    // After choice 1 menuChoice is 0 or 18, so this is reached only from the menu.
    if (state.menuChoice == 2) {
        withLocation("computeBulletSpeed", [&] { computeBulletSpeed(console, state); });
    }
}

}  // namespace kyvadlo
