#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kyvadlo {

// A number rounded to a decimal place, as text and as the double nearest
// to that text.
struct RoundedNumber {
    std::string text;  // "299.6", "0.10", "12350"; a point as the mark
    double value;
};

// The number rounded half away from zero to `decimals` places after the
// point (a negative count rounds to tens, hundreds, ...), from its exact
// decimal value, so that 0.125 becomes 0.13 and 0.0994 stays below 0.0995.
RoundedNumber roundToDecimals(double value, int decimals);

// A value with its uncertainty as a report states them: the uncertainty to
// two significant digits, the value to the same decimal place. An
// uncertainty of 0 gives no place of its own: both then have five decimals,
// as the text output writes its numbers.
struct StatedValue {
    RoundedNumber value;
    RoundedNumber uncertainty;
    int decimals;  // the decimal place of both
};
StatedValue stateValue(double value, double uncertainty);

// What a report gives for a measured value with its combined standard
// uncertainty uC: the rounded result, the relative uncertainty in per cent
// (two significant digits; none for a value of 0) and the expanded
// uncertainty U = k*uC, which is computed from the unrounded uC and then
// rounded in the same way.
struct ReportedResult {
    StatedValue standard;
    std::optional<RoundedNumber> relativePercent;
    double coverageFactor;  // k
    StatedValue expanded;
};
ReportedResult reportResult(double value, double uC, double k);

// The statement of one result: "vs = (299.6 ± 2.5) m/s", and with a
// coverage factor "vs = (299.6 ± 4.9) m/s (k = 2)" (k in its shortest form).
std::string resultStatement(std::string_view symbol, const StatedValue& stated,
                            std::string_view unit, std::optional<double> k = std::nullopt);

}  // namespace kyvadlo
