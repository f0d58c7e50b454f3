/*
 * Computes in double and passes the results through Real::checked, which stops on NaN or overflow
 * and flushes tiny values to 0. Products and quotients of two Reals stay below about 1e77, so the
 * double itself cannot overflow first.
 */
#include "real/Real.h"

#include <cmath>

#include "real/RunTimeError.h"

namespace kyvadlo {

static_assert(Real::largest == (2.0 - 1.0 / (1ULL << 39)) * 0x1p126);

namespace {

[[noreturn]] void fail(int code) {
    throw RunTimeError{code, {}};
}

}  // namespace

Real Real::checked(double v) {
    // Tested first, because NaN fails both comparisons below and would pass as in range.
    if (std::isnan(v)) {
        fail(errc::invalidFloatingPointOperation);
    }
    const double m = std::fabs(v);
    if (m > largest) {
        fail(errc::floatingPointOverflow);
    }
    if (m < smallest) {
        return Real();  // also turns -0 into 0: the program's reals have no -0
    }
    return Real(v, InRange{});
}

Real operator+(Real a, Real b) {
    return Real::checked(a.v_ + b.v_);
}
Real operator-(Real a, Real b) {
    return Real::checked(a.v_ - b.v_);
}
Real operator*(Real a, Real b) {
    return Real::checked(a.v_ * b.v_);
}

Real operator/(Real a, Real b) {
    // Otherwise the infinity or NaN would be reported as 205 or 207.
    if (b.v_ == 0.0) {
        fail(errc::divisionByZero);
    }
    return Real::checked(a.v_ / b.v_);
}

Real operator-(Real a) {
    return Real::checked(-a.v_);
}

Real sqrt(Real x) {
    if (x.value() < 0.0) {
        fail(errc::invalidFloatingPointOperation);
    }
    return Real::checked(std::sqrt(x.value()));
}

Real exp(Real x) {
    // The limit, about 88.03, holds on both sides: exp(-89) stops instead of giving 0.
    if (std::fabs(x.value()) >= Real::expLimit) {
        fail(errc::floatingPointOverflow);
    }
    return Real::checked(std::exp(x.value()));
}

Real sin(Real x) {
    return Real::checked(std::sin(x.value()));
}
Real cos(Real x) {
    return Real::checked(std::cos(x.value()));
}
Real arctan(Real x) {
    return Real::checked(std::atan(x.value()));
}
Real sqr(Real x) {
    return x * x;
}
Real abs(Real x) {
    return Real::checked(std::fabs(x.value()));
}

std::int32_t trunc32(Real x) {
    const double t = std::trunc(x.value());
    // Checked after truncation, so 2147483647.9 still fits, and before the cast, which is
    // undefined outside the range.
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) {
        fail(errc::invalidFloatingPointOperation);
    }
    return static_cast<std::int32_t>(t);
}

Real roundToSignificand40(Real x) {
    if (x.value() == 0.0) {
        return x;
    }
    int e = 0;
    const double m = std::frexp(x.value(), &e);  // 0.5 <= |m| < 1
    // 1 + 2^-40 scales to 2^39 + 0.5, a tie that goes to the even 2^39 and gives 1.
    const double scaled = std::nearbyint(std::ldexp(m, 40));
    return Real::checked(std::ldexp(scaled, e - 40));
}

}  // namespace kyvadlo
