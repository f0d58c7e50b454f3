#include "texts/DialogueTexts.h"

#include <array>

namespace kyvadlo {

namespace {

struct Entry {
    DialogueText key;
    std::string_view name;
    std::string_view text;
};

// The original's texts, character for character: spellings, blanks and the
// a/n that the answers still mean.
// clang-format off
constexpr Entry original[] = {
    {DialogueText::mathematicsQuestion,    "mathematicsQuestion",    "Matematicky aparat a/n..."},
    {DialogueText::parametersQuestion,     "parametersQuestion",     "Zadat parametry a/n..."},
    {DialogueText::bulletMassPrompt,       "bulletMassPrompt",       "Hmotnost strely ms:"},
    {DialogueText::pendulumMassPrompt,     "pendulumMassPrompt",     "Hmotnost kyvadla mk:"},
    {DialogueText::radiusPrompt,           "radiusPrompt",           "Polomer Koule r:"},
    {DialogueText::cordLengthPrompt,       "cordLengthPrompt",       "Delku zavesu l:"},
    {DialogueText::menuTitle,              "menuTitle",              "Co pocitat :"},
    {DialogueText::menuDeflection,         "menuDeflection",         "              1) vychylku kyvadla"},
    {DialogueText::menuBulletSpeed,        "menuBulletSpeed",        "              2) rychlost strely"},
    {DialogueText::bulletSpeedPrompt,      "bulletSpeedPrompt",      "Rychlst strely vs:"},
    {DialogueText::withoutDragHeading,     "withoutDragHeading",     "Bez odporu vzduchu:"},
    {DialogueText::withDragHeading,        "withDragHeading",        "S odporem vzduchu:"},
    {DialogueText::xResult,                "xResult",                "Souradnice x="},
    {DialogueText::yResult,                "yResult",                "Souradnice y="},
    {DialogueText::angleResult,            "angleResult",            "Vychylka f="},
    {DialogueText::k1Result,               "k1Result",               "k1="},
    {DialogueText::k2Result,               "k2Result",               "k2="},
    {DialogueText::k3Result,               "k3Result",               "k3="},
    {DialogueText::bResult,                "bResult",                "b="},
    {DialogueText::balanceEquation,        "balanceEquation",        "k1*Sin(f)-k2*Cos(f)=k3*e^(-2*b*f)"},
    {DialogueText::graphQuestion,          "graphQuestion",          "Zobrazit graf-1"},
    {DialogueText::speedMenuTitle,         "speedMenuTitle",         "Zadat:"},
    {DialogueText::speedMenuAngle,         "speedMenuAngle",         "      1) Vychylku-uhel"},
    {DialogueText::speedMenuX,             "speedMenuX",             "      2) Souradnici x"},
    {DialogueText::speedMenuY,             "speedMenuY",             "      3) Souradnici y"},
    {DialogueText::anglePrompt,            "anglePrompt",            "Vychylka f:"},
    {DialogueText::xPrompt,                "xPrompt",                "Souradnice x:"},
    {DialogueText::yPrompt,                "yPrompt",                "Souradnice y:"},
    {DialogueText::speedWithoutDragResult, "speedWithoutDragResult", "Rychlost bez odporu vs="},
    {DialogueText::speedWithDragResult,    "speedWithDragResult",    "Rychlost s odporem vs="},
    {DialogueText::runTimeError,           "runTimeError",           "Runtime error {code} at {where}."},
    {DialogueText::graphicsNotInitialized, "graphicsNotInitialized", "BGI Error: Graphics not initialized (use InitGraph)"},
    {DialogueText::inputEnded,             "inputEnded",             "kyvadlo: the input ended before the dialogue did"},
};
// clang-format on

// Each entry sits at its key's index, so a lookup is one step.
constexpr bool inKeyOrder(std::span<const Entry> entries) {
    if (entries.size() != dialogueTextCount) {
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (static_cast<std::size_t>(entries[i].key) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inKeyOrder(original), "one entry for every text, in the order of DialogueText");

}  // namespace

std::string_view dialogueText(Edition, DialogueText key) {
    return original[static_cast<std::size_t>(key)].text;
}

std::string_view dialogueTextName(DialogueText key) {
    return original[static_cast<std::size_t>(key)].name;
}

std::string filledIn(std::string_view text, std::span<const Placeholder> values) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            break;
        }
        out.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        bool found = false;
        for (const Placeholder& value : values) {
            if (value.first == name) {
                out.append(value.second);
                found = true;
                break;
            }
        }
        if (!found) {
            out.append(text.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace kyvadlo
