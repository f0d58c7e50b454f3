#pragma once

#include "console/Console.h"
#include "dialogue/RunState.h"
#include "texts/Edition.h"

namespace kyvadlo {

// Shows page 1 and lets the user page with Page Up and Page Down (and so
// with I and Q); returns when the user pages forward from page 4.
void showDerivationPages(Console& console, RunState& state);

// Clears the screen and draws page `page` (1 to 4) whole, the footer last.
void showDerivationPage(Console& console, Edition edition, int page);

}  // namespace kyvadlo
