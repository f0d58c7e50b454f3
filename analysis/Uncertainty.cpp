#include "analysis/Uncertainty.h"

#include <cmath>

namespace kyvadlo {

double mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double v : values) {
        sum += v;
    }
    return sum / static_cast<double>(values.size());
}

std::optional<double> typeAUncertainty(const std::vector<double>& values) {
    const std::size_t n = values.size();
    if (n < 2) {
        return std::nullopt;
    }
    const double m = mean(values);
    double squares = 0.0;
    for (const double v : values) {
        squares += (v - m) * (v - m);
    }
    return std::sqrt(squares / static_cast<double>(n * (n - 1)));
}

std::optional<double> partialDerivative(const MeasurementFunction& fn, const std::vector<double>& x,
                                        std::size_t i) {
    // Relative steps of 1e-6 keep the truncation (h^2) and the rounding
    // (eps/h) of the central difference both near 1e-10.
    const double h = x[i] == 0.0 ? 1e-6 : 1e-6 * std::fabs(x[i]);
    std::vector<double> above = x;
    std::vector<double> below = x;
    above[i] += h;
    below[i] -= h;
    const std::optional<double> up = fn(above);
    const std::optional<double> down = fn(below);
    if (up && down) {
        return (*up - *down) / (2.0 * h);
    }
    // At the edge of the function's domain (x at the length, y at the top)
    // only one side has a value.
    const std::optional<double> here = fn(x);
    if (!here) {
        return std::nullopt;
    }
    if (up) {
        return (*up - *here) / h;
    }
    if (down) {
        return (*here - *down) / h;
    }
    return std::nullopt;
}

std::optional<TypeBBudget> typeBFromSlopes(const std::vector<std::optional<double>>& slopes,
                                           const std::vector<std::optional<double>>& u) {
    TypeBBudget budget{std::vector<std::optional<double>>(slopes.size()), 0.0};
    double squares = 0.0;
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        if (!u[i]) {
            continue;
        }
        const std::optional<double> slope = slopes[i];
        if (!slope || !std::isfinite(*slope)) {
            return std::nullopt;
        }
        const double share = std::fabs(*slope) * *u[i];
        budget.shares[i] = share;
        squares += share * share;
    }
    budget.uB = std::sqrt(squares);
    return budget;
}

std::optional<TypeBBudget> typeBUncertainty(const MeasurementFunction& fn,
                                            const std::vector<double>& x,
                                            const std::vector<std::optional<double>>& u) {
    // Only the inputs with an uncertainty are differentiated: each slope
    // costs two evaluations of fn.
    std::vector<std::optional<double>> slopes(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (u[i]) {
            slopes[i] = partialDerivative(fn, x, i);
        }
    }
    return typeBFromSlopes(slopes, u);
}

double combinedUncertainty(std::optional<double> uA, double uB) {
    const double a = uA.value_or(0.0);
    return std::sqrt(a * a + uB * uB);
}

}  // namespace kyvadlo
