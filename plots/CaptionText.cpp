#include "plots/CaptionText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kyvadlo {

namespace {

std::string withMinusSign(std::string text) {
    if (!text.empty() && text.front() == '-') {
        text.replace(0, 1, "\u2212");
    }
    return text;
}

}  // namespace

std::string shortValue(double v, int digits) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), v,
                                      std::chars_format::general, digits);
    return withMinusSign(std::string(text.data(), result.ptr));
}

std::string fixedValue(double v, int decimals) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), v,
                                      std::chars_format::fixed, decimals);
    std::string fixed(text.data(), result.ptr);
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
