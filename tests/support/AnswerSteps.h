#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "tests/support/ProgramTexts.h"
#include "tests/support/PtySession.h"
#include "tests/support/TypicalDialogue.h"

namespace kyvadlo {

// Types each step's keys into the program in `session` once the step's text
// (in the edition it runs) is on its screen; the first text that does not
// come is the failure.
inline ::testing::AssertionResult answerSteps(e2e::PtySession& session,
                                              std::span<const DialogueStep> steps,
                                              Edition edition = Edition::original) {
    for (const DialogueStep& step : steps) {
        // The screen read back ends its rows at their last character.
        std::string text = programText(step.shown, edition);
        text.erase(text.find_last_not_of(' ') + 1);
        if (auto shown = session.waitForText(text); !shown) {
            return shown;
        }
        session.type(step.keys);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kyvadlo
