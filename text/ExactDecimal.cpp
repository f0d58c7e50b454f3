#include "text/ExactDecimal.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kyvadlo {

namespace {

// An unsigned integer in base 10^9 limbs, least significant first: just
// enough arithmetic to expand m * 2^e or m * 5^k exactly.
class BigDecimalInteger {
public:
    explicit BigDecimalInteger(std::uint64_t v) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
            v /= kBase;
        } while (v != 0);
    }

    // factor < 2^32, so a limb times it plus a carry stays below 2^64.
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t p = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(p % kBase);
            carry = p / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    void multiplyByPower(std::uint32_t base, int power) {
        // The largest power of base that one multiply takes.
        std::uint32_t chunk = 1;
        int chunkPower = 0;
        while (std::uint64_t{chunk} * base <= 0xFFFFFFFFu) {
            chunk *= base;
            ++chunkPower;
        }
        for (; power >= chunkPower; power -= chunkPower) {
            multiply(chunk);
        }
        std::uint32_t rest = 1;
        for (; power > 0; --power) {
            rest *= base;
        }
        multiply(rest);
    }

    std::string toString() const {
        std::string text = std::to_string(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            const std::string limb = std::to_string(*it);
            text.append(9 - limb.size(), '0');
            text += limb;
        }
        return text;
    }

private:
    static constexpr std::uint32_t kBase = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

}  // namespace

Decimal exactDecimal(double magnitude) {
    int e = 0;
    const double fraction = std::frexp(magnitude, &e);  // 0.5 <= fraction < 1
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    e -= 53;  // magnitude = m * 2^e exactly
    while ((m & 1u) == 0) {
        m >>= 1;
        ++e;
    }
    BigDecimalInteger n(m);
    int scale = 0;  // magnitude = n * 10^scale
    if (e >= 0) {
        n.multiplyByPower(2, e);
    } else {
        // m * 2^-k = m * 5^k / 10^k
        n.multiplyByPower(5, -e);
        scale = e;
    }
    std::string digits = n.toString();
    const int exponent = static_cast<int>(digits.size()) - 1 + scale;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return Decimal{digits, exponent};
}

Decimal roundSignificant(Decimal number, int count) {
    const auto n = static_cast<std::size_t>(count);
    if (number.digits.size() <= n) {
        number.digits.append(n - number.digits.size(), '0');
        return number;
    }
    const bool up = number.digits[n] >= '5';
    number.digits.resize(n);
    if (!up) {
        return number;
    }
    for (auto it = number.digits.rbegin(); it != number.digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return number;
        }
        *it = '0';
    }
    // All nines: 9.99..95 becomes 10.0..0, one digit longer than allowed.
    number.digits.insert(number.digits.begin(), '1');
    number.digits.pop_back();
    ++number.exponent;
    return number;
}

}  // namespace kyvadlo
