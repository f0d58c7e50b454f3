#include "figure/Ticks.h"

#include "figure/FigureNumbers.h"

#include <algorithm>
#include <cmath>

namespace kyvadlo {

namespace {

// A tick closer to zero than this part of a step is zero: low + i*step
// leaves a residue of rounding there.
constexpr double zeroTolerance = 1e-9;

}  // namespace

std::vector<double> TickScale::values() const {
    std::vector<double> ticks;
    const long long n = std::llround((high - low) / step);
    for (long long i = 0; i <= n; ++i) {
        double v = low + static_cast<double>(i) * step;
        if (std::fabs(v) < zeroTolerance * step) {
            v = 0.0;
        }
        ticks.push_back(v);
    }
    return ticks;
}

TickScale roundTicks(double low, double high, int intervals, double leastStep) {
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0.0;
        high = 1.0;
    }
    if (low > high) {
        std::swap(low, high);
    }
    // A span beyond the doubles is brought within them, and an empty one
    // (or one too small to hold a step) widened around its value.
    constexpr double largest = 1e307;
    low = std::clamp(low, -largest, largest);
    high = std::clamp(high, -largest, largest);
    if (!(high - low > std::fabs(low) * 1e-12 + 1e-300)) {
        const double middle = 0.5 * (low + high);
        const double around = std::fabs(middle) > 1e-290 ? std::fabs(middle) * 0.1 : 1.0;
        low = middle - around;
        high = middle + around;
    }
    intervals = std::max(intervals, 1);
    const double rough = (high - low) / intervals;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (;;) {
        for (const double f : {1.0, 2.0, 5.0}) {
            const double step = f * power;
            if (step < leastStep * (1 - zeroTolerance)) {
                continue;
            }
            const double from = std::floor(low / step + zeroTolerance) * step;
            double to = std::ceil(high / step - zeroTolerance) * step;
            if (to - from < 0.5 * step) {
                // A range within the tolerance of one tick: one step on.
                to = from + step;
            }
            if (std::llround((to - from) / step) <= intervals) {
                const int decimals =
                    std::max(0, static_cast<int>(-std::floor(std::log10(step) + zeroTolerance)));
                return {from, to, step, decimals};
            }
        }
        power *= 10.0;
    }
}

std::string tickLabel(double value, int decimals) {
    const std::string digits = decimalsText(std::fabs(value), decimals);
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "\u2212" + digits : digits;
}

}  // namespace kyvadlo
