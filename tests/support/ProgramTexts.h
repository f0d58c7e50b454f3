#pragma once

// The program's own texts, for tests, benchmarks and fuzz targets that wait
// for a prompt or write one as sample text: a rewording of the program moves
// them along. A test that checks the wording itself takes it from
// tests/e2e/ExpectedTexts.h instead.

#include <string>
#include <string_view>

#include "texts/DialogueTexts.h"
#include "texts/Edition.h"

namespace kyvadlo {

inline std::string programText(DialogueText key, Edition edition = Edition::original) {
    return std::string(dialogueText(edition, key));
}

// The names that --lang takes, as its usage error lists them: "original, cs,
// en", and a language more once its PO file is built in.
inline std::string editionChoices() {
    std::string choices;
    for (const std::string_view name : editionNames()) {
        choices += (choices.empty() ? "" : ", ") + std::string(name);
    }
    return choices;
}

}  // namespace kyvadlo
