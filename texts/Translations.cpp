// The translations' messages and the texts they translate, for the check of
// the translations and the template, in an object file of their own that
// the program does not link.
#include "texts/Translations.h"

#include <array>
#include <iterator>

#include "texts/CommandTexts.h"
#include "texts/CompiledCommandTexts.h"
#include "texts/CompiledFailureTexts.h"
#include "texts/CompiledFigureTexts.h"
#include "texts/CompiledTranslations.h"
#include "texts/DialogueTexts.h"
#include "texts/FigureTexts.h"

namespace kyvadlo {

namespace {

constexpr std::size_t languageCount = std::size(compiled::translations);
static_assert(std::size(compiled::commands::translations) == languageCount &&
              std::size(compiled::failures::translations) == languageCount &&
              std::size(compiled::figures::translations) == languageCount);

// A language's messages of every group, the empty one that stands in for a
// group without any left out.
std::vector<TranslatedMessage> messagesOf(std::size_t language) {
    std::vector<TranslatedMessage> all;
    for (const Translation& group :
         {compiled::translations[language], compiled::commands::translations[language],
          compiled::failures::translations[language], compiled::figures::translations[language]}) {
        for (const TranslatedMessage& m : group.messages) {
            if (!m.name.empty()) {
                all.push_back(m);
            }
        }
    }
    return all;
}

}  // namespace

std::span<const Translation> translations() {
    static const std::array<std::vector<TranslatedMessage>, languageCount> messages = [] {
        std::array<std::vector<TranslatedMessage>, languageCount> all;
        for (std::size_t i = 0; i < languageCount; ++i) {
            all[i] = messagesOf(i);
        }
        return all;
    }();
    static const std::array<Translation, languageCount> all = [] {
        std::array<Translation, languageCount> made;
        for (std::size_t i = 0; i < languageCount; ++i) {
            made[i] = {compiled::translations[i].code, messages[i]};
        }
        return made;
    }();
    return all;
}

std::vector<TranslatableText> translatableTexts() {
    std::vector<TranslatableText> all = translatableDialogueTexts();
    const std::vector<TranslatableText> commands = translatableCommandTexts();
    const std::vector<TranslatableText> figures = translatableFigureTexts();
    all.insert(all.end(), commands.begin(), commands.end());
    all.insert(all.end(), figures.begin(), figures.end());
    return all;
}

}  // namespace kyvadlo
