/*
 * Turns doubles into text through std::to_chars where the library offers it for floating point,
 * else through snprintf with the matching format.
 */
#include "figure/FigureNumbers.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace kyvadlo {

std::string decimalsText(double v, int decimals) {
    // The largest double has 309 digits before the point, so a sign, the point and some 88
    // decimals still fit.
    std::array<char, 400> text{};
#if __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(text.data(), text.data() + text.size(), v,
                                      std::chars_format::fixed, decimals);
    // to_chars writes no terminating null; result.ptr marks the end.
    return std::string(text.data(), result.ptr);
#else
    std::snprintf(text.data(), text.size(), "%.*f", decimals, v);
    return text.data();
#endif
}

std::string significantText(double v, int digits) {
    std::array<char, 64> text{};
#if __cpp_lib_to_chars >= 201611L
    // An exponent below -4 or not below `digits` switches to scientific form: 1234 at 3 digits
    // gives "1.23e+03".
    const auto result = std::to_chars(text.data(), text.data() + text.size(), v,
                                      std::chars_format::general, digits);
    return std::string(text.data(), result.ptr);
#else
    std::snprintf(text.data(), text.size(), "%.*g", digits, v);
    return text.data();
#endif
}

}  // namespace kyvadlo
