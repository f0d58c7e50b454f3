#pragma once

#include <compare>
#include <cstdint>

namespace kyvadlo {

// A real number of the program: IEEE double arithmetic held to the range of
// the program's own reals. Every operation ends the run with a RunTimeError
// on an arithmetic fault (200 division by zero, 205 overflow, 207 invalid
// operation) and flushes results below the smallest magnitude to 0, so the
// formulas of the model read like the physics with no error plumbing.
class Real {
public:
    // Largest magnitude: (2 - 2^-39) * 2^126, about 1.7014e38.
    static constexpr double largest = 0x1.FFFFFFFFFEp+126;
    // Smallest magnitude: 2^-128, about 2.9e-39; anything smaller is 0.
    static constexpr double smallest = 0x1p-128;
    // The exponential overflows once |argument| reaches 127 * ln 2.
    static constexpr double expLimit = 127.0 * 0.69314718055994530942;

    constexpr Real() = default;
    // Literals only: the value is known when compiling, so it is in range.
    // Values known only at run time go through checked().
    consteval Real(double v) : v_(v) {}  // NOLINT(google-explicit-constructor)

    // A value from outside (a parsed number, a library result) brought into
    // range: overflow stops with 205, underflow gives 0, -0 becomes 0.
    static Real checked(double v);

    constexpr double value() const { return v_; }

    friend Real operator+(Real a, Real b);
    friend Real operator-(Real a, Real b);
    friend Real operator*(Real a, Real b);
    friend Real operator/(Real a, Real b);
    friend Real operator-(Real a);

    friend constexpr bool operator==(Real a, Real b) { return a.v_ == b.v_; }
    friend constexpr std::partial_ordering operator<=>(Real a, Real b) { return a.v_ <=> b.v_; }

    Real& operator+=(Real o) { return *this = *this + o; }
    Real& operator-=(Real o) { return *this = *this - o; }
    Real& operator*=(Real o) { return *this = *this * o; }
    Real& operator/=(Real o) { return *this = *this / o; }

private:
    struct InRange {};
    constexpr Real(double v, InRange) : v_(v) {}

    double v_ = 0.0;
};

Real sqrt(Real x);  // 207 for a negative argument
Real exp(Real x);   // 205 once |x| >= 127 * ln 2
Real sin(Real x);
Real cos(Real x);
Real arctan(Real x);
Real sqr(Real x);  // x * x
Real abs(Real x);

// Truncation toward zero into a signed 32-bit integer; 207 outside its range.
std::int32_t trunc32(Real x);

// The value rounded to a 40-bit significand (round to nearest, ties to
// even), as the program's own reals hold it. Used where a long running sum
// must take the same steps as those reals do.
Real roundToSignificand40(Real x);

}  // namespace kyvadlo
