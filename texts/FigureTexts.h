#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "texts/Language.h"
#include "texts/Translations.h"

namespace kyvadlo {

// The words of the report pictures (titles, axes, legends, marks), each by
// its name: the English in the program's table, each language's translation
// in its PO file (po/*.po). Unlike the command line's messages they
// may hold UTF-8 (degrees, the minus sign, Greek letters), since a picture
// draws them with a font of its own.

// The text of that name in the language; the name itself for a name the
// table lacks, so that a slip shows in the picture (and in the tests).
std::string figureText(std::string_view name, Language language);

// Every name in the table, for the tests.
std::vector<std::string_view> figureTextNames();

// The texts that a translation holds, for the check of the translations.
std::vector<TranslatableText> translatableFigureTexts();

}  // namespace kyvadlo
