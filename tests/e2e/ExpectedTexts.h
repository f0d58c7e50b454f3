#pragma once

// The original dialogue's texts as a user has always seen them, kept here as
// data of the tests' own, apart from the program's table: a test that checks
// what the screen shows composes its rows from these, so that a change of the
// original's wording in the program fails it. A test that only waits for a
// prompt takes the prompt from the program (tests/support/ProgramTexts.h).

#include <string>
#include <string_view>

#include "texts/DialogueTexts.h"

namespace kyvadlo {

// The text as the original shows it; "{code}" and "{where}" in the message of
// a run-time error.
std::string expectedText(DialogueText key);

// The message of a run-time error as the original words it.
std::string expectedRunTimeError(int code, std::string_view where);

// The row of a prompt or a result label with what follows it on the screen.
inline std::string expectedRow(DialogueText key, std::string_view after = "") {
    return expectedText(key) + std::string(after);
}

}  // namespace kyvadlo
