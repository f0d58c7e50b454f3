#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace kyvadlo {

// The mean of the values; at least one value.
double mean(const std::vector<double>& values);

// The type A standard uncertainty of the mean, s/sqrt(n) with the sample
// standard deviation s; nullopt for fewer than two values.
std::optional<double> typeAUncertainty(const std::vector<double>& values);

// A function of several inputs that may fail (nullopt) at some of them.
using MeasurementFunction = std::function<std::optional<double>(const std::vector<double>&)>;

// The partial derivative of fn by input i at x: a central difference with
// the step 1e-6*|x[i]| (1e-6 at 0), one-sided where fn fails on one side;
// nullopt where it fails on both.
std::optional<double> partialDerivative(const MeasurementFunction& fn, const std::vector<double>& x,
                                        std::size_t i);

// The type B uncertainty by linear propagation: each input's contribution
// |dfn/dx_i|*u_i (the same unit as fn) for the inputs with an uncertainty,
// and their root sum of squares.
struct TypeBBudget {
    std::vector<std::optional<double>> shares;  // one per input; nullopt: no uncertainty given
    double uB;
};
// From the slopes of the function by its inputs (nullopt: it has none
// there); nullopt when an input with an uncertainty has no finite slope.
std::optional<TypeBBudget> typeBFromSlopes(const std::vector<std::optional<double>>& slopes,
                                           const std::vector<std::optional<double>>& u);
// With the slopes of fn as partialDerivative forms them; nullopt when one
// cannot be formed.
std::optional<TypeBBudget> typeBUncertainty(const MeasurementFunction& fn,
                                            const std::vector<double>& x,
                                            const std::vector<std::optional<double>>& u);

// sqrt(uA^2 + uB^2), uA taken as 0 when there is none.
double combinedUncertainty(std::optional<double> uA, double uB);

}  // namespace kyvadlo
