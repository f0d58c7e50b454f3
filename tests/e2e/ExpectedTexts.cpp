/*
 * Looks up the expected wording of the dialogue in a constant table indexed by the value of
 * DialogueText, so the rows must stand in the order of that enumeration. Run-time error messages
 * start from the same table and have their two placeholders filled in.
 */
#include "tests/e2e/ExpectedTexts.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace kyvadlo {

namespace {

// clang-format off
// Constant, so that the tables of cases built before main can use it.
constexpr std::array<std::string_view, dialogueTextCount> texts = {
    "Matematicky aparat a/n...",
    "Zadat parametry a/n...",
    "Hmotnost strely ms:",
    "Hmotnost kyvadla mk:",
    "Polomer Koule r:",
    "Delku zavesu l:",
    "Co pocitat :",
    "              1) vychylku kyvadla",
    "              2) rychlost strely",
    "Rychlst strely vs:",
    "Bez odporu vzduchu:",
    "S odporem vzduchu:",
    "Souradnice x=",
    "Souradnice y=",
    "Vychylka f=",
    "k1=",
    "k2=",
    "k3=",
    "b=",
    "k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f)",
    "Zobrazit graf-1",
    "Zadat:",
    "      1) Vychylku-uhel",
    "      2) Souradnici x",
    "      3) Souradnici y",
    "Vychylka f:",
    "Souradnice x:",
    "Souradnice y:",
    "Rychlost bez odporu vs=",
    "Rychlost s odporem vs=",
    "Runtime error {code} at {where}.",
    "BGI Error: Graphics not initialized (use InitGraph)",
    "kyvadlo: the input ended before the dialogue did",
};
// clang-format on

}  // namespace

std::string expectedRunTimeError(int code, std::string_view where) {
    char digits[16];
    // At least three digits, padded with zeros: 2 becomes 002.
    std::snprintf(digits, sizeof digits, "%03d", code);
    std::string text = expectedText(DialogueText::runTimeError);
    // The 6 and the 7 below are the lengths of the placeholders. Both must be in the table's text,
    // since replace throws when find gives npos.
    text.replace(text.find("{code}"), 6, digits);
    text.replace(text.find("{where}"), 7, where);
    return text;
}

std::string expectedText(DialogueText key) {
    return std::string(texts[static_cast<std::size_t>(key)]);
}

}  // namespace kyvadlo
