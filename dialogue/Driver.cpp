#include "dialogue/Driver.h"

#include "dialogue/Answers.h"
#include "dialogue/BulletSpeedScreen.h"
#include "dialogue/DeflectionScreen.h"
#include "dialogue/DerivationPages.h"
#include "dialogue/GraphScreen.h"
#include "dialogue/ParameterScreen.h"
#include "physics/Coefficients.h"
#include "physics/PendulumParameters.h"
#include "real/RunTimeError.h"
#include "storage/ParameterFile.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {

namespace {

bool isYes(unsigned char answer) {
    return answer == 'a' || answer == 'A';
}

}  // namespace

void runDialogue(Console& console, RunState& state) {
    const auto text = [&state](DialogueText key) { return dialogueText(state.edition, key); };
    console.clearScreen();
    console.writePrompt(text(DialogueText::mathematicsQuestion));
    state.answerLetter = readLetterAnswer(console);
    if (isYes(state.answerLetter)) {
        runScreen("showDerivationPages", showDerivationPages, console, state);
    }

    console.clearScreen();
    console.writePrompt(text(DialogueText::parametersQuestion));
    state.answerLetter = readLetterAnswer(console);
    if (isYes(state.answerLetter)) {
        withLocation("enterAndSaveParameters", enterAndSaveParameters, console, state.edition,
                     state.parameters);
    } else {
        state.parameters = withLocation("loadParameters", loadParameters, parameterFileName);
    }

    // The menu follows directly below the last line written.
    console.writeLine(text(DialogueText::menuTitle));
    console.writeLine(text(DialogueText::menuDeflection));
    console.writeLine(text(DialogueText::menuBulletSpeed));
    state.menuChoice = readMenuAnswer(console);

    // b is needed by both computations and is formed before the answer is
    // looked at, so impossible parameters stop every run here.
    state.coefficients.b =
        withLocation("computeDragCoefficient", computeDragCoefficient, state.parameters);

    if (state.menuChoice == 1) {
        runScreen("computeDeflection", computeDeflection, console, state);
        console.writeLine();
        console.writePrompt(text(DialogueText::graphQuestion));
        state.menuChoice = readMenuAnswer(console);
        if (state.menuChoice == 1) {
            runScreen("showBalanceGraph", showBalanceGraph, console, state);
        } else {
            state.menuChoice = 0;
        }
    }
    // After choice 1 menuChoice is 0 or 18, so this is reached only from the menu.
    if (state.menuChoice == 2) {
        runScreen("computeBulletSpeed", computeBulletSpeed, console, state);
    }
}

}  // namespace kyvadlo
