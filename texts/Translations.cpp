// The translations' messages for the check of the translations, in an
// object file of their own that the program does not link.
#include "texts/Translations.h"

#include "texts/CompiledTranslations.h"

namespace kyvadlo {

std::span<const Translation> translations() {
    return compiled::translations;
}

}  // namespace kyvadlo
