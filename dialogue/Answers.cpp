/*
 * Passes each reader or screen to withLocation together with its location name and arguments,
 * instead of calling it directly.
 */
#include "dialogue/Answers.h"

#include "real/RunTimeError.h"
#include "text/NumberText.h"

namespace kyvadlo {

unsigned char readLetterAnswer(Console& console) {
    return withLocation("readAnswerLetter", readAnswerLetter, console.input());
}

std::uint8_t readMenuAnswer(Console& console) {
    return withLocation("readMenuNumber", readMenuNumber, console.input());
}

Real readRealAnswer(Console& console, std::string_view prompt) {
    // Written outside withLocation, so a failure here isn't put down to "readReal".
    console.writePrompt(prompt);
    return withLocation("readReal", readReal, console.input());
}

void runScreen(const char* where, ScreenStep* screen, Console& console, RunState& state) {
    withLocation(where, screen, console, state);
}

}  // namespace kyvadlo
