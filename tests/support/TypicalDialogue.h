#pragma once

// The typical run typed into the dialogue, for the tests and benchmarks that
// take it up to the graph: the typical parameters loaded from their file
// (tests/support/TypicalRun.h), the deflection from vs = 300 m/s, and the
// graph asked for.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "texts/DialogueTexts.h"

namespace kyvadlo {

// What the dialogue shows, then the keys typed once it does.
struct DialogueStep {
    DialogueText shown;
    std::string_view keys;
};

// From the first question to the answer 1 to the graph question.
inline constexpr std::array<DialogueStep, 5> stepsUpToTheGraph{{
    {DialogueText::mathematicsQuestion, "n\r"},
    {DialogueText::parametersQuestion, "n\r"},
    {DialogueText::menuBulletSpeed, "1\r"},
    {DialogueText::bulletSpeedPrompt, "300\r"},
    {DialogueText::graphQuestion, "1\r"},
}};

// The keys of `steps` one after another, for a run that types ahead.
inline std::string keysOf(std::span<const DialogueStep> steps) {
    std::string keys;
    for (const DialogueStep& step : steps) {
        keys += step.keys;
    }
    return keys;
}

}  // namespace kyvadlo
