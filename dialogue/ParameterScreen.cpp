#include "dialogue/Screens.h"
#include "physics/PendulumParameters.h"
#include "real/RunTimeError.h"
#include "storage/ParameterFile.h"
#include "text/NumberText.h"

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
        console.writePrompt(prompt.text);
        p.*prompt.field = withLocation("readReal", [&] { return readReal(console.input()); });
    }
    withLocation("saveParameters", [&] { saveParameters(p); });
}

}  // namespace kyvadlo
