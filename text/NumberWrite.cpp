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

std::string shortestText(double value) {
#if __cpp_lib_to_chars >= 201611L
    std::array<char, 40> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;  // cannot fail: the buffer holds any double
    return std::string(buffer.data(), end);
#else
    return shortestBySearch(value);
#endif
}

namespace {

// d.ddde+NN, as printf writes it: the exponent with a sign and at least two
// digits.
std::string scientificOf(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += "." + digits.substr(1);
    }
    std::array<char, 8> power{};
    std::snprintf(power.data(), power.size(), "e%c%02d", exponent < 0 ? '-' : '+',
                  (exponent < 0 ? -exponent : exponent) % 1000);
    return text + power.data();
}

// The value correctly rounded to `count` significant digits by the C
// library: the digits alone and the exponent; the text it wrote.
std::string roundedTo(double value, int count, std::string& digits, int& exponent) {
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.*e", count - 1, value);
    const std::string written(text.data());
    const std::size_t e = written.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e; ++i) {
        if (written[i] != '.') {
            digits += written[i];
        }
    }
    exponent = std::atoi(written.c_str() + e + 1);
    return written;
}

// The digits one unit in their last place higher, as many of them.
void nextUp(std::string& digits, int& exponent) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') {
        digits[--i] = '0';
    }
    if (i > 0) {
        ++digits[i - 1];
        return;
    }
    // 9.99 up is 10.0: one digit more in front, one fewer behind.
    digits = "1" + digits.substr(0, digits.size() - 1);
    ++exponent;
}

bool readsBack(const std::string& text, double value) {
    return std::strtod(text.c_str(), nullptr) == value;
}

}  // namespace

std::string shortestBySearch(double value) {
    std::string sign;
    if (std::signbit(value)) {
        sign = "-";
        value = -value;
    }
    if (value == 0.0) {
        return sign + "0";
    }
    if (!std::isfinite(value)) {
        return sign + (std::isnan(value) ? "nan" : "inf");
    }
    // The fewest significant digits that read back exactly, with the decimal
    // exponent of the first.
    std::string ds;
    int exponent = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        if (readsBack(roundedTo(value, digits, ds, exponent), value)) {
            break;
        }
        // At a power of two the next double below lies twice as close as the
        // one above, so the nearest digits may fall short below it while the
        // next ones up still read back.
        std::string up = ds;
        int upExponent = exponent;
        nextUp(up, upExponent);
        if (readsBack(scientificOf(up, upExponent), value)) {
            ds = up;
            exponent = upExponent;
            break;
        }
    }
    const int count = static_cast<int>(ds.size());
    const std::string withExponent = scientificOf(ds, exponent);
    std::string plain;
    if (exponent < 0) {
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + ds;
    } else if (count <= exponent + 1) {
        // A whole number: of the texts of its length, the one nearest the
        // value is its exact digits ("18446744073709551616", not ...552000).
        std::array<char, 400> whole{};
        std::snprintf(whole.data(), whole.size(), "%.0f", value);
        plain = whole.data();
    } else {
        plain = ds.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                ds.substr(static_cast<std::size_t>(exponent + 1));
    }
    return sign + (plain.size() <= withExponent.size() ? plain : withExponent);
}

}  // namespace kyvadlo
