/*
 * Integrates the pendulum's equation of motion for one shot, without and with drag, and reads the
 * first largest deflection and evenly spaced samples from it. swingModels forms the coefficients
 * in checked Real arithmetic; the integration then runs in plain doubles and tests its own results
 * for finiteness. An integration holds only its last two grid states, and at() and partialStep()
 * look between those, so callers step first and interpolate afterwards. computeSwingNumbers sets
 * the outcome beside the root of the balance equation.
 */
#include "physics/Swing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "physics/PhysicalConstants.h"
#include "real/RunTimeError.h"

namespace kyvadlo {
namespace {

SwingState derivative(const SwingModel& m, SwingState s) {
    // omega*|omega| keeps the sign that a plain square would lose, so the drag also opposes the
    // motion on the way back.
    return {s.omega, -m.gOverL * std::sin(s.theta) - m.b * s.omega * std::fabs(s.omega)};
}

SwingState rungeKutta(const SwingModel& m, SwingState s, double h) {
    const SwingState k1 = derivative(m, s);
    const SwingState k2 = derivative(m, {s.theta + h / 2 * k1.theta, s.omega + h / 2 * k1.omega});
    const SwingState k3 = derivative(m, {s.theta + h / 2 * k2.theta, s.omega + h / 2 * k2.omega});
    const SwingState k4 = derivative(m, {s.theta + h * k3.theta, s.omega + h * k3.omega});
    return {s.theta + h / 6 * (k1.theta + 2 * k2.theta + 2 * k3.theta + k4.theta),
            s.omega + h / 6 * (k1.omega + 2 * k2.omega + 2 * k3.omega + k4.omega)};
}

// The step length h in [0, step] where `reached` turns true, for a
// condition false at the start of the step and true at its end.
template <typename Reached>
double bisectStep(const SwingIntegration& swing, Reached reached) {
    // Each probe is a fresh Runge-Kutta step from the previous grid state. Sixty halvings narrow a
    // step of 1e-4 s to about 1e-22 s. The result is lo, the side where the condition is still
    // false.
    double lo = 0.0;
    double hi = swing.stepLength();
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (reached(swing.partialStep(mid)) ? hi : lo) = mid;
    }
    return lo;
}

// A thousandth of the shortest time over which the motion changes; a
// swing that would need less than shortestSwingStep is beyond the numbers
// this program follows.
double stepFor(std::initializer_list<double> rates) {
    // Only rates above 10 per second refine the step: a rate of 3.13 (l = 1 m) allows 3.2e-4 and
    // leaves 1e-4, a rate of 100 gives 1e-5. Rates above 1e6 end in the error below.
    double step = swingStep;
    for (const double rate : rates) {
        if (rate > 0) {
            step = std::fmin(step, 1e-3 / rate);
        }
    }
    if (step < shortestSwingStep) {
        throw RunTimeError{errc::floatingPointOverflow, {}};
    }
    return step;
}

}  // namespace

SwingModels swingModels(const PendulumParameters& p, Real vs) {
    const Real gOverL = (twiceG / p.l) / 2.0;
    const Real omega0 = (p.ms * vs) / ((p.ms + p.mk) * p.l);
    const Real b = computeDragCoefficient(p);
    // A negative length makes gOverL negative; without fabs the square root would be NaN and the
    // rate would be ignored.
    const double gravityRate = std::sqrt(std::fabs(gOverL.value()));
    const double dragRate = std::fabs(b.value() * omega0.value());
    const SwingModel without{gOverL.value(), 0.0, omega0.value(), stepFor({gravityRate})};
    const SwingModel with{gOverL.value(), b.value(), omega0.value(),
                          stepFor({gravityRate, dragRate})};
    return {without, with};
}

double searchedSpan(const SwingModel& model) {
    // At the usual step of 1e-4 s the step limit allows 2000 s, so longestSwing decides; below
    // 5e-5 s the number of steps does.
    return std::fmin(longestSwing, static_cast<double>(mostSwingSteps) * model.step);
}

void SwingIntegration::step() {
    // Saved before the state moves on: at() and partialStep() start from this grid point.
    previous_ = state_;
    state_ = rungeKutta(model_, state_, model_.step);
    if (!std::isfinite(state_.theta) || !std::isfinite(state_.omega)) {
        throw RunTimeError{errc::floatingPointOverflow, {}};
    }
    ++steps_;
    highest_ = std::fmax(highest_, state_.theta);
    lowest_ = std::fmin(lowest_, state_.theta);
}

void SwingIntegration::advanceTo(double t) {
    // Never steps back. With rising times, t ends up between the last two grid points, where at()
    // can interpolate.
    while (time() < t) {
        step();
    }
}

SwingState SwingIntegration::partialStep(double h) const {
    return rungeKutta(model_, previous_, h);
}

SwingState SwingIntegration::at(double t) const {
    if (steps_ == 0) {
        return state_;
    }
    const double h = model_.step;
    // The fraction of the last step at t. The clamp gives times outside that step the state at its
    // nearer end.
    const double s = std::clamp((t - (time() - h)) / h, 0.0, 1.0);
    const double s2 = s * s;
    const double s3 = s2 * s;
    const SwingState& a = previous_;
    const SwingState& z = state_;
    // The angular speeds are multiplied by h because the polynomial runs over s, not seconds.
    // Halfway, at s = 0.5, theta is the mean of both angles plus h/8*(a.omega - z.omega).
    const double theta = (2 * s3 - 3 * s2 + 1) * a.theta + (s3 - 2 * s2 + s) * h * a.omega +
                         (-2 * s3 + 3 * s2) * z.theta + (s3 - s2) * h * z.omega;
    // The derivative of the polynomial above by s, divided by h to give rad/s.
    const double omega = ((6 * s2 - 6 * s) * a.theta + (3 * s2 - 4 * s + 1) * h * a.omega +
                          (-6 * s2 + 6 * s) * z.theta + (3 * s2 - 2 * s) * h * z.omega) /
                         h;
    return {theta, omega};
}

std::optional<FirstSwing> findFirstSwing(const SwingModel& model) {
    if (model.omega0 == 0.0) {
        return FirstSwing{false, 0.0, 0.0};
    }
    // Multiplying by the direction lets one pair of tests serve both signs of vs.
    const double direction = model.omega0 > 0 ? 1.0 : -1.0;
    SwingIntegration swing(model);
    for (long long n = 0; n < mostSwingSteps && swing.time() < longestSwing; ++n) {
        swing.step();
        const SwingState& s = swing.state();
        // Tested before the turn, so a step that meets both conditions counts as reaching the top.
        if (direction * s.theta >= piAsDouble) {
            const double h =
                bisectStep(swing, [&](SwingState x) { return direction * x.theta >= piAsDouble; });
            return FirstSwing{true, swing.time() - swing.stepLength() + h, direction * piAsDouble};
        }
        if (direction * s.omega <= 0) {
            const double h =
                bisectStep(swing, [&](SwingState x) { return direction * x.omega <= 0; });
            return FirstSwing{false, swing.time() - swing.stepLength() + h,
                              swing.partialStep(h).theta};
        }
    }
    return std::nullopt;
}

void forEachSample(const SwingModels& models, double interval, double until,
                   const std::function<void(const SwingSample&)>& take) {
    SwingIntegration without(models.withoutDrag);
    SwingIntegration with(models.withDrag);
    // Counted, not summed, so that 1 ms steps land on whole milliseconds.
    for (long long n = 0;; ++n) {
        const double t = static_cast<double>(n) * interval;
        // The margin keeps a last sample that rounding pushes past the end: 3*0.1 is slightly more
        // than 0.3.
        if (t > until * (1 + 1e-12)) {
            return;
        }
        // The two pendulums may have different steps, so each advances on its own grid and is
        // interpolated to the common t.
        without.advanceTo(t);
        with.advanceTo(t);
        take({t, without.at(t).theta, with.at(t).theta});
    }
}

std::vector<SwingSample> sampleSwing(const SwingModels& models, double interval, double until) {
    std::vector<SwingSample> samples;
    forEachSample(models, interval, until, [&](const SwingSample& s) { samples.push_back(s); });
    return samples;
}

SwingNumbers computeSwingNumbers(const PendulumParameters& p, Real vs) {
    const SwingModels models = swingModels(p, vs);
    SwingNumbers n;
    n.withoutDrag = findFirstSwing(models.withoutDrag);
    n.withDrag = findFirstSwing(models.withDrag);
    BalanceCoefficients c;
    c.b = computeDragCoefficient(p);
    c = computeBalanceCoefficients(p, vs, c.b);
    n.balanceRoot = findDragDeflection(c).fi.value();
    // The angle is signed as vs, hence the fabs before comparing.
    if (n.withDrag && !n.withDrag->overTheTop) {
        n.difference = std::fabs(n.withDrag->theta) - n.balanceRoot;
    }
    return n;
}

}  // namespace kyvadlo
