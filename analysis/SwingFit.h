#pragma once

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// The swing after the impact fitted to a tracked deflection: the equation of
// motion of the swing command,
//     theta'' = -(g/l)*sin(theta) - b*theta'*|theta'|,
// at rest (theta = 0) until the impact time t0 and leaving it with the
// angular speed omega0. The unknowns are omega0 and t0, and b with fitDrag;
// otherwise b is the model's own from r, l and the air. The fit is least
// squares on the angle (Levenberg-Marquardt), the model integrated by the
// swing's own RK4 at its own step.

// One tracked position of the ball as its deflection from the vertical.
struct AnglePoint {
    double t;      // s
    double theta;  // rad
};

struct SwingFitOptions {
    bool fitDrag = false;
    // The time range of the points fitted, s; by default the first swing out
    // and back, found from the points.
    std::optional<double> from;
    std::optional<double> to;
    // The most steps of the integration the whole fit may take (see
    // fitStepBudget); a fit that needs more has not converged.
    double stepBudget = 5e7;
};

// Why the points cannot be fitted. `point` is the index of the offending
// point where there is one (time not increasing).
enum class FitProblem {
    tooFewPoints,       // fewer than fewestFitPoints in the range
    timeNotIncreasing,  // a time equal to or before the one before it
    noSwing,            // the deflection never leaves the rest position
    swingTooShort,      // the range ends before the swing turns back
    rangeTooLong,       // more of the swing than the integration follows
    noConvergence,      // the least squares did not settle
    notFollowed,        // it settled, but the curve misses the points (see worstFitRms)
    undetermined,       // the points do not fix the unknowns (singular covariance)
};

struct FitFailure {
    FitProblem problem;
    std::size_t point = 0;
};

// The fewest points of the range that a fit takes: three unknowns and
// enough left over to judge the residuals.
inline constexpr std::size_t fewestFitPoints = 8;

// The longest stretch after the impact the fit integrates, in steps of the
// swing's integration (100 s at its usual step), so that one evaluation of
// the model stays well under a second for any file. The whole fit is held
// to SwingFitOptions::stepBudget steps (5e7, a few seconds; a fit of the
// first swing takes about 5e5), so that no file can keep it going longer.
inline constexpr double mostFitSteps = 1e6;

// A fit whose residuals' RMS exceeds this part of the largest deflection
// has not found the swing in the points (a tracking of something else, a
// wrong column): its numbers would only look like a result.
inline constexpr double worstFitRms = 0.2;

struct SwingFitResult {
    double omega0;   // angular speed just after the impact, rad/s
    double uOmega0;  // its standard uncertainty from the fit, rad/s
    double impactTime;
    double uImpactTime;             // s
    double bModel;                  // b from the parameters
    std::optional<double> bFitted;  // with fitDrag
    std::optional<double> uB;
    double vs;           // the bullet speed for omega0: omega0*(ms+mk)*l/ms, m/s
    double uVs;          // from uOmega0 alone, m/s
    double residualRms;  // rad
    std::size_t first;   // the points fitted: [first, last] of the input
    std::size_t last;
    double gOverL;  // 1/s^2
    double step;    // the integration's step, s
    // The sign the input angles were multiplied by so that the first swing
    // is positive, as the bullet's direction is.
    double direction;
};

// Fits the points (in time order; theta in the file's own sense: a swing to
// the negative side is turned round, see SwingFitResult::direction). A fault
// of the parameters' own formulas (l = 0) stops with its RunTimeError.
std::variant<SwingFitResult, FitFailure> fitSwing(const PendulumParameters& p,
                                                  const std::vector<AnglePoint>& points,
                                                  const SwingFitOptions& options);

// The fitted curve's deflection at each time (s, ascending), rad, in the
// sense of the input points (the direction put back).
std::vector<double> fittedAngles(const SwingFitResult& fit, const std::vector<double>& times);

// The largest deflection of the fitted curve's first swing, rad (positive),
// or nullopt if it goes over the top.
std::optional<double> fittedLargestDeflection(const SwingFitResult& fit);

// The standard uncertainties of the parameters (nullopt: not given).
struct ParameterUncertainties {
    std::optional<double> ms, mk, r, l;  // kg, kg, m, m
    bool any() const { return ms || mk || r || l; }
};

// The bullet speed's type B uncertainty from the parameters' own, m/s: each
// parameter moved by a small step, the points fitted again and the speed's
// change taken as its derivative (analysis/Uncertainty). nullopt when a
// fit of the moved parameters fails.
std::optional<double> fittedSpeedTypeB(const PendulumParameters& p,
                                       const std::vector<AnglePoint>& points,
                                       const SwingFitOptions& options,
                                       const ParameterUncertainties& u);

}  // namespace kyvadlo
