#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "real/RunTimeError.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kCtrlZ = 26;  // ends the readable data wherever it stands

constexpr std::size_t kMenuTokenLength = 32;
constexpr std::size_t kRealTokenLength = 64;

// Limits of a real token: the exponent itself, and the exponent less the
// digits after the point, which keeps every accepted value within a double.
constexpr int kExponentLimit = 63;
constexpr int kMinScale = -74;
constexpr int kMaxScale = 38;

[[noreturn]] void invalidNumber() {
    throw RunTimeError{errc::invalidNumericFormat, {}};
}

bool endsData(std::optional<unsigned char> c) {
    return !c || *c == kCtrlZ;
}

// Skips blanks, control characters and whole empty lines. False when the
// data ends (its end, or a Ctrl-Z) before a token begins.
bool skipToToken(CharSource& in) {
    for (;;) {
        const auto c = in.peek();
        if (endsData(c)) {
            return false;
        }
        if (*c > 32) {
            return true;
        }
        in.take();
    }
}

// The run of characters above 32, at most maxLength of them; the character
// that ends the run, and anything past the limit, stays unread.
std::string takeToken(CharSource& in, std::size_t maxLength) {
    std::string token;
    while (token.size() < maxLength) {
        const auto c = in.peek();
        if (!c || *c <= 32) {
            break;
        }
        token.push_back(static_cast<char>(*c));
        in.take();
    }
    return token;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigitValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Digits of a hexadecimal value that fits in 32 bits, as its bit pattern.
std::optional<std::uint32_t> parseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t v = 0;
    for (char c : digits) {
        const int d = hexDigitValue(c);
        if (d < 0) {
            return std::nullopt;
        }
        v = v * 16 + static_cast<std::uint64_t>(d);
        if (v > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(v);
}

// Decimal digits of a magnitude up to `limit`.
std::optional<std::uint64_t> parseDecimal(std::string_view digits, std::uint64_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t v = 0;
    for (char c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > limit) {
            return std::nullopt;
        }
    }
    return v;
}

// The integer syntax of menu numbers and exponents: an optional sign, then
// decimal digits within the 32-bit range, or '$' and at most 32 bits of
// hexadecimal taken as two's complement, which the sign then negates.
std::optional<std::int32_t> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text[0] == '$') {
        const auto bits = parseHex(text.substr(1));
        if (!bits) {
            return std::nullopt;
        }
        const std::uint32_t v = negative ? 0u - *bits : *bits;
        return static_cast<std::int32_t>(v);
    }
    const auto magnitude = parseDecimal(text, negative ? 2147483648u : 2147483647u);
    if (!magnitude) {
        return std::nullopt;
    }
    const auto v = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -v : v);
}

// A real token: sign, digits, point, digits, exponent; see readReal.
Real parseReal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    std::size_t pos = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        digits.push_back(text[pos++]);
    }
    const bool digitsBeforePoint = !digits.empty();
    int fractionDigits = 0;
    bool point = false;
    if (pos < text.size() && text[pos] == '.') {
        point = true;
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) {
            digits.push_back(text[pos++]);
            ++fractionDigits;
        }
    }
    if (!digitsBeforePoint && !point) {
        invalidNumber();
    }
    int exponent = 0;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        const auto e = parseInteger(text.substr(pos + 1));
        if (!e || *e < -kExponentLimit || *e > kExponentLimit) {
            invalidNumber();
        }
        exponent = *e;
    } else if (pos != text.size()) {
        invalidNumber();
    }
    const int scale = exponent - fractionDigits;
    if (scale < kMinScale || scale > kMaxScale) {
        invalidNumber();
    }
    if (digits.empty()) {
        return Real(0.0);  // "." and its kin
    }

    // The syntax and the scale are settled; the library only turns the
    // digits into the nearest double. The limits keep it within range.
    const std::string decimal = digits + 'e' + std::to_string(scale);
    const std::optional<double> converted = nearestDouble(decimal);
    if (!converted) {
        invalidNumber();
    }
    const double magnitude = *converted;
    if (magnitude > Real::largest) {
        invalidNumber();
    }
    return Real::checked(negative ? -magnitude : magnitude);  // tiny values become 0
}

}  // namespace

// The double nearest to `decimal`, which is digits, 'e' and a decimal
// exponent; none when the text does not convert whole. A C++ library
// without from_chars for doubles (the one the browser build uses) has
// strtod do it: it rounds as correctly, and no character here is one that
// a locale could change.
std::optional<double> nearestDouble(const std::string& decimal) {
    double value = 0.0;
#if __cpp_lib_to_chars >= 201611L
    const auto [end, ec] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (ec != std::errc() || end != decimal.data() + decimal.size()) {
        return std::nullopt;
    }
#else
    char* end = nullptr;
    errno = 0;
    value = std::strtod(decimal.c_str(), &end);
    if (errno != 0 || end != decimal.c_str() + decimal.size()) {
        return std::nullopt;
    }
#endif
    return value;
}

void skipLineEnd(CharSource& in) {
    for (;;) {
        const auto c = in.peek();
        if (endsData(c)) {
            return;
        }
        in.take();
        if (*c == kLf) {
            return;
        }
        if (*c == kCr) {
            const auto next = in.peek();
            if (next && *next == kLf) {
                in.take();
            }
            return;
        }
    }
}

unsigned char readAnswerLetter(CharSource& in) {
    const auto c = in.peek();
    if (!c) {
        return kCtrlZ;  // what a read at the end of the data sees
    }
    if (*c != kCtrlZ) {
        in.take();
    }
    skipLineEnd(in);
    return *c;
}

std::uint8_t readMenuNumber(CharSource& in) {
    std::int32_t value = 0;
    if (skipToToken(in)) {
        const auto parsed = parseInteger(takeToken(in, kMenuTokenLength));
        if (!parsed) {
            invalidNumber();
        }
        value = *parsed;
    }
    skipLineEnd(in);
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu);
}

Real readReal(CharSource& in) {
    Real value(0.0);
    if (skipToToken(in)) {
        value = parseReal(takeToken(in, kRealTokenLength));
    }
    skipLineEnd(in);
    return value;
}

}  // namespace kyvadlo
