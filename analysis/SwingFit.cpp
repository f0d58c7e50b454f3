#include "analysis/SwingFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unsupported/Eigen/NonLinearOptimization>

#include "analysis/Uncertainty.h"
#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"
#include "real/RunTimeError.h"

namespace kyvadlo {
namespace {

// The points of the range, turned so that the first swing is positive.
struct FitPoints {
    std::vector<double> t;
    std::vector<double> theta;
};

// The unknowns as the least squares sees them: omega0, the impact time as
// an offset from its first guess (so that its scale is the swing's, not the
// clock's), and b.
struct Unknowns {
    double omega0;
    double impactTime;
    double b;
};

// The residual given to a trial the model cannot follow (a swing running
// off the integration's range, or out of the range of numbers): far larger
// than any angle, so the least squares steps back from it.
constexpr double unfollowableResidual = 100.0;

// theta of the model at each time (ascending), or nullopt where the model
// cannot be followed that far.
std::optional<std::vector<double>> modelAngles(double gOverL, double step, const Unknowns& u,
                                               const std::vector<double>& times) {
    std::vector<double> theta(times.size(), 0.0);
    if (times.empty() || !std::isfinite(u.omega0) || !std::isfinite(u.impactTime) ||
        !std::isfinite(u.b)) {
        return std::nullopt;
    }
    if ((times.back() - u.impactTime) / step > 2 * mostFitSteps) {
        return std::nullopt;
    }
    try {
        SwingIntegration swing(SwingModel{gOverL, u.b, u.omega0, step});
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double since = times[i] - u.impactTime;
            if (since <= 0) {
                continue;  // still at rest before the impact
            }
            swing.advanceTo(since);
            theta[i] = swing.at(since).theta;
        }
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
    return theta;
}

// The least-squares problem for Eigen's Levenberg-Marquardt: the residuals
// model - measured, and their Jacobian by central differences with steps
// set by the swing's own scales (the integration is smooth in all three
// unknowns, so the differences are exact to about 1e-9).
class SwingResiduals {
public:
    using Scalar = double;
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };

    SwingResiduals(const FitPoints& points, double gOverL, double step, double bModel,
                   double impactGuess, bool fitDrag, double stepBudget)
        : points_(points),
          gOverL_(gOverL),
          step_(step),
          bModel_(bModel),
          impactGuess_(impactGuess),
          fitDrag_(fitDrag),
          stepsLeft_(stepBudget) {}

    // The steps the least squares may still take; the evaluations after it
    // (the covariance's) are not held to them.
    void endBudget() { stepsLeft_ = std::numeric_limits<double>::infinity(); }

    int inputs() const { return fitDrag_ ? 3 : 2; }
    int values() const { return static_cast<int>(points_.t.size()); }

    Unknowns unknowns(const Eigen::VectorXd& x) const {
        return {x[0], impactGuess_ + x[1], fitDrag_ ? x[2] : bModel_};
    }

    // A negative value stops the least squares: the budget is spent.
    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& fvec) const {
        const Unknowns u = unknowns(x);
        const double steps = std::fmax(0.0, (points_.t.back() - u.impactTime) / step_);
        if (!(steps <= stepsLeft_)) {
            return -1;
        }
        stepsLeft_ -= steps;
        const std::optional<std::vector<double>> model = modelAngles(gOverL_, step_, u, points_.t);
        for (std::size_t i = 0; i < points_.t.size(); ++i) {
            fvec[static_cast<Eigen::Index>(i)] =
                model ? (*model)[i] - points_.theta[i] : unfollowableResidual;
        }
        return 0;
    }

    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jac) const {
        Eigen::VectorXd above(values());
        Eigen::VectorXd below(values());
        for (int j = 0; j < inputs(); ++j) {
            const double h = stepOf(j, x[j]);
            Eigen::VectorXd xa = x;
            Eigen::VectorXd xb = x;
            xa[j] += h;
            xb[j] -= h;
            if ((*this)(xa, above) < 0 || (*this)(xb, below) < 0) {
                return -1;
            }
            jac.col(j) = (above - below) / (2 * h);
        }
        return 0;
    }

private:
    // Central differences with a step of about 1e-6 of each unknown's scale:
    // the truncation (h^2) and the rounding (eps/h) both stay near 1e-11.
    double stepOf(int j, double value) const {
        switch (j) {
            case 0:
                return 1e-6 * std::fmax(std::fabs(value), 1e-3);
            case 1:
                return 1e-6 / std::sqrt(gOverL_);
            default:
                return 1e-6 * std::fmax(std::fmax(std::fabs(value), std::fabs(bModel_)), 1e-4);
        }
    }

    const FitPoints& points_;
    double gOverL_;
    double step_;
    double bModel_;
    double impactGuess_;
    bool fitDrag_;
    mutable double stepsLeft_;
};

// The range of the points to fit, [first, last], and the direction of the
// first swing; or why there is none.
struct FitRange {
    std::size_t first;
    std::size_t last;
    double direction;
};

std::variant<FitRange, FitFailure> findRange(const std::vector<AnglePoint>& points,
                                             const SwingFitOptions& options) {
    std::size_t first = 0;
    while (first < points.size() && options.from && points[first].t < *options.from) {
        ++first;
    }
    std::size_t end = first;  // one past the last point not after `to`
    while (end < points.size() && !(options.to && points[end].t > *options.to)) {
        ++end;
    }
    if (end - first < fewestFitPoints) {
        return FitFailure{FitProblem::tooFewPoints};
    }
    double largest = 0.0;
    for (std::size_t i = first; i < end; ++i) {
        largest = std::fmax(largest, std::fabs(points[i].theta));
    }
    if (!(largest > 1e-9)) {
        return FitFailure{FitProblem::noSwing};
    }
    // The first swing: from the first point past half the largest deflection
    // to its peak, and back until the deflection changes sign.
    std::size_t rising = first;
    while (std::fabs(points[rising].theta) < largest / 2) {
        ++rising;
    }
    const double direction = points[rising].theta > 0 ? 1.0 : -1.0;
    std::size_t last = end - 1;
    if (!options.to) {
        for (std::size_t i = rising + 1; i < end; ++i) {
            if (direction * points[i].theta < 0) {
                last = i;
                break;
            }
        }
    }
    std::size_t peak = rising;
    for (std::size_t i = rising; i <= last; ++i) {
        if (direction * points[i].theta > direction * points[peak].theta) {
            peak = i;
        }
    }
    if (peak == last) {
        return FitFailure{FitProblem::swingTooShort};
    }
    if (last + 1 - first < fewestFitPoints) {
        return FitFailure{FitProblem::tooFewPoints};
    }
    return FitRange{first, last, direction};
}

// The time after the impact at which the model first reaches theta
// (positive, below the peak): stepped along the swing and interpolated
// within the step; the small-angle time where it never gets there.
double timeToReach(const SwingModel& model, double theta) {
    SwingIntegration swing(model);
    while (swing.time() < longestSwing && swing.state().omega > 0) {
        const double before = swing.state().theta;
        swing.step();
        const double after = swing.state().theta;
        if (after >= theta) {
            return swing.time() - swing.stepLength() * (after - theta) / (after - before);
        }
    }
    return theta / model.omega0;
}

bool converged(int status) {
    using namespace Eigen::LevenbergMarquardtSpace;
    switch (status) {
        case RelativeReductionTooSmall:
        case RelativeErrorTooSmall:
        case RelativeErrorAndReductionTooSmall:
        case CosinusTooSmall:
        // The tolerances below the precision of doubles: no step improves
        // the sum any further, which is the minimum to the last bit.
        case FtolTooSmall:
        case XtolTooSmall:
        case GtolTooSmall:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::variant<SwingFitResult, FitFailure> fitSwing(const PendulumParameters& p,
                                                  const std::vector<AnglePoint>& points,
                                                  const SwingFitOptions& options) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!(points[i].t > points[i - 1].t)) {
            return FitFailure{FitProblem::timeNotIncreasing, i};
        }
    }
    const std::variant<FitRange, FitFailure> found = findRange(points, options);
    if (const FitFailure* failure = std::get_if<FitFailure>(&found)) {
        return *failure;
    }
    const FitRange range = std::get<FitRange>(found);
    FitPoints fitted;
    double peak = 0.0;
    for (std::size_t i = range.first; i <= range.last; ++i) {
        fitted.t.push_back(points[i].t);
        fitted.theta.push_back(range.direction * points[i].theta);
        peak = std::fmax(peak, fitted.theta.back());
    }

    // The first guess: omega0 from the peak by the energy without drag, the
    // impact time from the first point a third of the way up.
    const Real gOverL = (twiceG / p.l) / 2.0;
    const Real omegaGuess = 2.0 * sqrt(gOverL) * Real::checked(std::sin(std::fmin(peak, 3.0) / 2));
    const Real vsGuess = omegaGuess * (p.ms + p.mk) * p.l / p.ms;
    const SwingModel model = swingModels(p, vsGuess).withDrag;
    std::size_t third = 0;
    while (fitted.theta[third] < peak / 3) {
        ++third;
    }
    const double impactGuess = fitted.t[third] - timeToReach(model, fitted.theta[third]);
    if ((fitted.t.back() - impactGuess) / model.step > mostFitSteps) {
        return FitFailure{FitProblem::rangeTooLong};
    }

    SwingResiduals residuals(fitted, model.gOverL, model.step, model.b, impactGuess,
                             options.fitDrag, options.stepBudget);
    Eigen::VectorXd x(residuals.inputs());
    x[0] = model.omega0;
    x[1] = 0.0;
    if (options.fitDrag) {
        x[2] = model.b;
    }
    Eigen::LevenbergMarquardt<SwingResiduals> lm(residuals);
    lm.parameters.ftol = 1e-15;
    lm.parameters.xtol = 1e-15;
    lm.parameters.gtol = 0.0;
    lm.parameters.maxfev = 200;
    const int status = lm.minimize(x);
    residuals.endBudget();
    Eigen::VectorXd r(residuals.values());
    residuals(x, r);
    if (!converged(status) || !x.allFinite() || !r.allFinite() ||
        r.cwiseAbs().maxCoeff() >= unfollowableResidual) {
        return FitFailure{FitProblem::noConvergence};
    }

    // The covariance (J^T J)^-1 scaled by the residuals' variance.
    Eigen::MatrixXd jac(residuals.values(), residuals.inputs());
    residuals.df(x, jac);
    const Eigen::MatrixXd normal = jac.transpose() * jac;
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(normal);
    if (!jac.allFinite() || !lu.isInvertible()) {
        return FitFailure{FitProblem::undetermined};
    }
    const double n = static_cast<double>(residuals.values());
    const double squares = r.squaredNorm();
    if (std::sqrt(squares / n) > worstFitRms * peak) {
        return FitFailure{FitProblem::notFollowed};
    }
    const Eigen::MatrixXd covariance =
        lu.inverse() * (squares / (n - static_cast<double>(residuals.inputs())));
    if (!covariance.allFinite() || (covariance.diagonal().array() < 0).any()) {
        return FitFailure{FitProblem::undetermined};
    }

    const Unknowns u = residuals.unknowns(x);
    SwingFitResult result{};
    result.omega0 = u.omega0;
    result.uOmega0 = std::sqrt(covariance(0, 0));
    result.impactTime = u.impactTime;
    result.uImpactTime = std::sqrt(covariance(1, 1));
    result.bModel = model.b;
    if (options.fitDrag) {
        result.bFitted = u.b;
        result.uB = std::sqrt(covariance(2, 2));
    }
    const double perOmega = ((p.ms + p.mk) * p.l / p.ms).value();
    result.vs = u.omega0 * perOmega;
    result.uVs = result.uOmega0 * std::fabs(perOmega);
    result.residualRms = std::sqrt(squares / n);
    result.first = range.first;
    result.last = range.last;
    result.gOverL = model.gOverL;
    result.step = model.step;
    result.direction = range.direction;
    return result;
}

std::vector<double> fittedAngles(const SwingFitResult& fit, const std::vector<double>& times) {
    const Unknowns u{fit.omega0, fit.impactTime, fit.bFitted.value_or(fit.bModel)};
    std::vector<double> theta =
        modelAngles(fit.gOverL, fit.step, u, times).value_or(std::vector<double>(times.size()));
    for (double& value : theta) {
        value *= fit.direction;
    }
    return theta;
}

std::optional<double> fittedLargestDeflection(const SwingFitResult& fit) {
    const SwingModel model{fit.gOverL, fit.bFitted.value_or(fit.bModel), fit.omega0, fit.step};
    const std::optional<FirstSwing> swing = findFirstSwing(model);
    if (!swing || swing->overTheTop) {
        return std::nullopt;
    }
    return std::fabs(swing->theta);
}

std::optional<double> fittedSpeedTypeB(const PendulumParameters& p,
                                       const std::vector<AnglePoint>& points,
                                       const SwingFitOptions& options,
                                       const ParameterUncertainties& u) {
    const MeasurementFunction speed = [&](const std::vector<double>& x) -> std::optional<double> {
        try {
            const PendulumParameters moved{Real::checked(x[0]), Real::checked(x[1]),
                                           Real::checked(x[2]), Real::checked(x[3])};
            const auto refit = fitSwing(moved, points, options);
            if (const auto* r = std::get_if<SwingFitResult>(&refit)) {
                return r->vs;
            }
        } catch (const RunTimeError&) {
        }
        return std::nullopt;
    };
    const std::optional<TypeBBudget> budget = typeBUncertainty(
        speed, {p.ms.value(), p.mk.value(), p.r.value(), p.l.value()}, {u.ms, u.mk, u.r, u.l});
    if (!budget) {
        return std::nullopt;
    }
    return budget->uB;
}

}  // namespace kyvadlo
