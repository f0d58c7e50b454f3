#include "analysis/RoundedResult.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "text/ExactDecimal.h"
#include "text/NumberText.h"

namespace kyvadlo {

namespace {

// The decimal places of the text output's numbers, for an uncertainty of 0.
constexpr int placesWithoutUncertainty = 5;

// Digits d1 d2 ... with the first at the power `exponent`, written with
// `decimals` places after the point (none when decimals <= 0), every power
// below the last digit a zero.
std::string placeText(const std::string& digits, int exponent, int decimals) {
    const int lowest = -std::max(decimals, 0);
    std::string text;
    for (int power = std::max(exponent, 0); power >= lowest; --power) {
        if (power == -1) {
            text += '.';
        }
        const int index = exponent - power;
        const bool inDigits = index >= 0 && index < static_cast<int>(digits.size());
        text += inDigits ? digits[static_cast<std::size_t>(index)] : '0';
    }
    return text;
}

}  // namespace

RoundedNumber roundToDecimals(double value, int decimals) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(value)) {
        const std::string zero = placeText("0", 0, decimals);
        return {std::isfinite(value) ? zero : shortestText(value),
                std::isfinite(value) ? 0.0 : value};
    }
    Decimal exact = exactDecimal(magnitude);
    // The digits kept are those down to the power -decimals.
    const int kept = exact.exponent + decimals + 1;
    std::string text;
    if (kept < 0) {
        text = placeText("0", 0, decimals);
    } else if (kept == 0) {
        // Only the first dropped digit decides: 0.004 is 0.00, 0.006 is 0.01.
        const bool up = exact.digits[0] >= '5';
        text = up ? placeText("1", -decimals, decimals) : placeText("0", 0, decimals);
    } else {
        const Decimal rounded = roundSignificant(exact, kept);
        text = placeText(rounded.digits, rounded.exponent, decimals);
    }
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !zero) {
        text.insert(text.begin(), '-');
    }
    return {text, nearestDouble(text).value_or(0.0)};
}

StatedValue stateValue(double value, double uncertainty) {
    int decimals = placesWithoutUncertainty;
    if (uncertainty > 0.0 && std::isfinite(uncertainty)) {
        // Two significant digits; a carry (0.0996 to 0.10) moves the place.
        const Decimal u = roundSignificant(exactDecimal(uncertainty), 2);
        decimals = 1 - u.exponent;
    }
    return {roundToDecimals(value, decimals), roundToDecimals(uncertainty, decimals), decimals};
}

ReportedResult reportResult(double value, double uC, double k) {
    ReportedResult r{stateValue(value, uC), std::nullopt, k, stateValue(value, k * uC)};
    const double relative = 100.0 * uC / std::fabs(value);
    if (value != 0.0 && std::isfinite(relative)) {
        r.relativePercent =
            relative > 0.0 ? stateValue(relative, relative).uncertainty : roundToDecimals(0.0, 0);
    }
    return r;
}

std::string resultStatement(std::string_view symbol, const StatedValue& stated,
                            std::string_view unit, std::optional<double> k) {
    std::string text = std::string(symbol) + " = (" + stated.value.text + " \u00b1 " +
                       stated.uncertainty.text + ") " + std::string(unit);
    if (k) {
        text += " (k = " + shortestText(*k) + ")";
    }
    return text;
}

}  // namespace kyvadlo
