/*
 * Turns numbers into caption text, with the rounding left to the figure number helpers and the
 * sign and spacing settled here. parametersCaption builds on captionItem, which builds on
 * shortValue.
 */
#include "plots/CaptionText.h"

#include "figure/FigureNumbers.h"

namespace kyvadlo {

namespace {

// Replaces a leading hyphen only; one further on, as in an exponent, stays.
std::string withMinusSign(std::string text) {
    if (!text.empty() && text.front() == '-') {
        text.replace(0, 1, "\u2212");
    }
    return text;
}

}  // namespace

std::string shortValue(double v, int digits) {
    return withMinusSign(significantText(v, digits));
}

std::string fixedValue(double v, int decimals) {
    std::string fixed = decimalsText(v, decimals);
    // Only zeros are left after rounding, so a sign would mislead: "-0.00" becomes "0.00".
    if (fixed.find_first_not_of("-0.") == std::string::npos) {
        fixed = fixed.substr(fixed.front() == '-' ? 1 : 0);
    }
    return withMinusSign(fixed);
}

std::string captionItem(const char* name, double value, const char* unit) {
    const std::string space = "\u00a0";
    std::string item = name + space + "=" + space + shortValue(value);
    if (*unit != '\0') {
        item += space + unit;
    }
    return item;
}

std::string parametersCaption(const PendulumParameters& p) {
    return captionItem("ms", p.ms.value(), "kg") + ", " + captionItem("mk", p.mk.value(), "kg") +
           ", " + captionItem("r", p.r.value(), "m") + ", " + captionItem("l", p.l.value(), "m");
}

}  // namespace kyvadlo
