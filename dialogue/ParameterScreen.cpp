#include "dialogue/ParameterScreen.h"

#include "dialogue/Answers.h"
#include "real/RunTimeError.h"
#include "storage/ParameterFile.h"

namespace kyvadlo {

namespace {

// The prompts in the order of the values in the file.
struct ParameterPrompt {
    const char* text;
    Real PendulumParameters::*field;
};

constexpr ParameterPrompt parameterPrompts[] = {
    {"Hmotnost strely ms:", &PendulumParameters::ms},
    {"Hmotnost kyvadla mk:", &PendulumParameters::mk},
    {"Polomer Koule r:", &PendulumParameters::r},
    {"Delku zavesu l:", &PendulumParameters::l},
};

}  // namespace

// The file is touched only once all four values are in, and then replaced
// whole, so a malformed value or a failed save leaves the old file as it was.
void enterAndSaveParameters(Console& console, PendulumParameters& p) {
    for (const ParameterPrompt& prompt : parameterPrompts) {
        p.*prompt.field = readRealAnswer(console, prompt.text);
    }
    withLocation("saveParameters", saveParameters, p, parameterFileName);
}

}  // namespace kyvadlo
