#pragma once

#include <span>
#include <string_view>

#include "texts/DialogueTexts.h"

namespace kyvadlo {

// The original's derivation page `page` (1 to derivationPageCount), line by
// line, the footer last.
std::span<const std::string_view> originalPageLines(int page);

}  // namespace kyvadlo
