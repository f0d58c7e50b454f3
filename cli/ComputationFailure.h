#pragma once

#include <string>
#include <utility>

#include "cli/CommandErrors.h"
#include "real/RunTimeError.h"
#include "texts/Language.h"

namespace kyvadlo {

// What an invalid operation (207) in a step of a computation means; the
// other codes mean the same in every step.
enum class Situation {
    general,
    overTheTop,   // the deflection without drag from the bullet speed
    xOutOfReach,  // the deflection from a typed x
    yOutOfReach,  // the deflection from a typed y
    noDragSpeed,  // the speed with drag for a given deflection
};

// The words of the message for a run-time error `code` in that situation.
std::string failureWords(int code, Situation situation, Language language);

// Runs one step of a computation; a run-time error of the step becomes a
// CommandFailure that says in words what happened.
template <typename Fn>
decltype(auto) computeStep(Situation situation, Language language, Fn&& fn) {
    try {
        return std::forward<Fn>(fn)();
    } catch (const RunTimeError& e) {
        throw CommandFailure{e.code, failureWords(e.code, situation, language)};
    }
}

}  // namespace kyvadlo
