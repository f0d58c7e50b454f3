#pragma once

#include <string_view>
#include <vector>

#include "texts/Language.h"
#include "texts/Translations.h"

namespace kyvadlo {

// The words for a command or a computation that gives no result, each by
// its name ("failure.over_the_top"): the English in the program's table,
// each language's translation in its PO file (po/*.po). A table of their
// own, so that the page's lab, which says only these, holds none of the
// command line's help and messages; the command line finds them among its
// texts.

inline constexpr std::string_view failureTextPrefix = "failure.";

// The text of that name in the language; the name itself for a name the
// table lacks.
std::string_view failureText(std::string_view name, Language language);

// Every name in the table, for the tests.
std::vector<std::string_view> failureTextNames();

// The texts that a translation holds, for the check of the translations.
std::vector<TranslatableText> translatableFailureTexts();

}  // namespace kyvadlo
