#pragma once

// The program's own texts, for tests, benchmarks and fuzz targets that wait
// for a prompt or write one as sample text: a rewording of the program moves
// them along. A test that checks the wording itself takes it from
// tests/e2e/ExpectedTexts.h instead.

#include <string>

#include "texts/DialogueTexts.h"

namespace kyvadlo {

inline std::string programText(DialogueText key, Edition edition = Edition::original) {
    return std::string(dialogueText(edition, key));
}

}  // namespace kyvadlo
