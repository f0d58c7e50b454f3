#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "text/ExactDecimal.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

// Both formats carry 11 significant digits; later positions print as 0.
constexpr int kSignificantDigits = 11;
constexpr int kFixedDecimals = 5;

// Reals are always finite; these texts only keep a stray double from
// breaking the formatter.
std::optional<std::string> nonFiniteText(double v) {
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-Inf" : "Inf";
    }
    return std::nullopt;
}

// The digit of `number` at the position of 10^power.
char digitAt(const Decimal& number, int power) {
    const int index = number.exponent - power;
    if (index < 0 || index >= static_cast<int>(number.digits.size())) {
        return '0';
    }
    return number.digits[static_cast<std::size_t>(index)];
}

// Adds one to the last digit, carrying; a carry out of the first digit
// makes the text one digit longer.
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string unsignedDigits(std::uint64_t v) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + v % 10));
        v /= 10;
    } while (v != 0);
    return text;
}

}  // namespace

std::string formatRealFixed(Real value) {
    const double v = value.value();
    if (const auto text = nonFiniteText(v)) {
        return *text;
    }
    const std::string sign = v < 0 ? "-" : "";
    if (v == 0) {
        return "0.00000";
    }
    // Two roundings: first to the 11 significant digits the value carries,
    // then that decimal at the fifth decimal. The double nearest 0.999995
    // lies just below it and still prints as 1.00000.
    const Decimal number = roundSignificant(exactDecimal(std::fabs(v)), kSignificantDigits);
    const int top = std::max(number.exponent, 0);
    std::string digits;  // positions 10^top down to 10^-5
    for (int power = top; power >= -kFixedDecimals; --power) {
        digits.push_back(digitAt(number, power));
    }
    if (digitAt(number, -kFixedDecimals - 1) >= '5') {
        incrementDigits(digits);
    }
    const std::size_t integerLength = digits.size() - kFixedDecimals;
    return sign + digits.substr(0, integerLength) + '.' + digits.substr(integerLength);
}

std::string formatRealDefault(Real value) {
    const double v = value.value();
    if (const auto text = nonFiniteText(v)) {
        return *text;
    }
    if (v == 0) {
        return " 0.0000000000E+00";
    }
    const Decimal number = roundSignificant(exactDecimal(std::fabs(v)), kSignificantDigits);
    std::string text(1, v < 0 ? '-' : ' ');
    text += number.digits[0];
    text += '.';
    text += number.digits.substr(1);
    text += 'E';
    text += number.exponent < 0 ? '-' : '+';
    // Reals need two exponent digits; other doubles get what they need.
    const std::string exponent =
        unsignedDigits(static_cast<std::uint64_t>(std::abs(number.exponent)));
    if (exponent.size() < 2) {
        text += '0';
    }
    text += exponent;
    return text;
}

std::string formatInteger(std::int32_t value) {
    const auto v = static_cast<std::int64_t>(value);
    const std::string digits = unsignedDigits(static_cast<std::uint64_t>(v < 0 ? -v : v));
    return v < 0 ? '-' + digits : digits;
}

// A C++ library without to_chars for doubles (the one the browser build
// uses) takes the shortest %g precision that reads back as the same value:
// the same digits, though %g may pick the exponent form where to_chars
// would not ("1e+05" for 100000).
std::string shortestText(double value) {
    std::array<char, 40> buffer{};
#if __cpp_lib_to_chars >= 201611L
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;  // cannot fail: the buffer holds any double
    return std::string(buffer.data(), end);
#else
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    }
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer.data(), buffer.size(), "%.*g", precision, value);
        if (std::strtod(buffer.data(), nullptr) == value) {
            break;
        }
    }
    return std::string(buffer.data());
#endif
}

}  // namespace kyvadlo
