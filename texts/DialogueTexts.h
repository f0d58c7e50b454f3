#pragma once

// Every text the dialogue shows, by name: its prompts, menus, result labels,
// the messages of its endings and the four derivation pages. A screen asks
// for a text here and never spells it out itself, so that a rewording is one
// edit and an edition is one more table.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "texts/Edition.h"
#include "texts/Translations.h"

namespace kyvadlo {

enum class DialogueText : unsigned char {
    // The two questions at the start, answered a or n.
    mathematicsQuestion,
    parametersQuestion,
    // The four parameters, in the order of the parameter file.
    bulletMassPrompt,
    pendulumMassPrompt,
    radiusPrompt,
    cordLengthPrompt,
    // The main menu.
    menuTitle,
    menuDeflection,
    menuBulletSpeed,
    // Choice 1: the deflection from the bullet's speed.
    bulletSpeedPrompt,
    withoutDragHeading,
    withDragHeading,
    xResult,
    yResult,
    angleResult,
    k1Result,
    k2Result,
    k3Result,
    bResult,
    balanceEquation,
    graphQuestion,
    // Choice 2: the bullet's speed from a deflection.
    speedMenuTitle,
    speedMenuAngle,
    speedMenuX,
    speedMenuY,
    anglePrompt,
    xPrompt,
    yPrompt,
    speedWithoutDragResult,
    speedWithDragResult,
    // The endings: {code} is three digits, {where} the failing operation.
    runTimeError,
    graphicsNotInitialized,
    inputEnded,
};

inline constexpr std::size_t dialogueTextCount =
    static_cast<std::size_t>(DialogueText::inputEnded) + 1;

// The text in the edition, as the screen shows it: leading and trailing
// blanks belong to it, the line end does not. A text that a translation
// lacks reads as in the original.
std::string_view dialogueText(Edition edition, DialogueText key);

// The name of the text, as translations refer to it ("bulletSpeedPrompt").
std::string_view dialogueTextName(DialogueText key);

inline constexpr int derivationPageCount = 4;

// The screen lines of derivation page `page` (1 to derivationPageCount) in
// the order they are written, the footer last. An empty line is an empty
// text; leading and trailing blanks belong to the lines.
std::span<const std::string_view> derivationPageLines(Edition edition, int page);

// One line below the message of a run-time error that says what went wrong
// and what to type instead; empty in the original, which has none, and for a
// code the dialogue never ends with.
std::string_view runTimeHelp(Edition edition, int code);

// The dialogue's texts that a translation holds (with the labels of the
// commands' text results), for the check of the translations.
std::vector<TranslatableText> translatableDialogueTexts();

// The text with each "{name}" replaced by its value; a name without a value
// stays as it is.
using Placeholder = std::pair<std::string_view, std::string_view>;
std::string filledIn(std::string_view text, std::span<const Placeholder> values);

}  // namespace kyvadlo
