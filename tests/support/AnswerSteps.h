#pragma once

#include <gtest/gtest.h>

#include <span>

#include "tests/support/ProgramTexts.h"
#include "tests/support/PtySession.h"
#include "tests/support/TypicalDialogue.h"

namespace kyvadlo {

// Types each step's keys into the program in `session` once the step's text
// is on its screen; the first text that does not come is the failure.
inline ::testing::AssertionResult answerSteps(e2e::PtySession& session,
                                              std::span<const DialogueStep> steps) {
    for (const DialogueStep& step : steps) {
        if (auto shown = session.waitForText(programText(step.shown)); !shown) {
            return shown;
        }
        session.type(step.keys);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kyvadlo
