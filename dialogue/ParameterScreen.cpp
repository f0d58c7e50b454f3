#include "dialogue/ParameterScreen.h"

#include "dialogue/Answers.h"
#include "real/RunTimeError.h"
#include "storage/ParameterFile.h"
#include "texts/DialogueTexts.h"

namespace kyvadlo {

namespace {

// The prompts in the order of the values in the file.
struct ParameterPrompt {
    DialogueText text;
    Real PendulumParameters::*field;
};

constexpr ParameterPrompt parameterPrompts[] = {
    {DialogueText::bulletMassPrompt, &PendulumParameters::ms},
    {DialogueText::pendulumMassPrompt, &PendulumParameters::mk},
    {DialogueText::radiusPrompt, &PendulumParameters::r},
    {DialogueText::cordLengthPrompt, &PendulumParameters::l},
};

}  // namespace

// The file is touched only once all four values are in, and then replaced
// whole, so a malformed value or a failed save leaves the old file as it was.
void enterAndSaveParameters(Console& console, Edition edition, PendulumParameters& p) {
    for (const ParameterPrompt& prompt : parameterPrompts) {
        p.*prompt.field = readRealAnswer(console, dialogueText(edition, prompt.text));
    }
    withLocation("saveParameters", saveParameters, p, parameterFileName);
}

}  // namespace kyvadlo
