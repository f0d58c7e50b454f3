#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "physics/PendulumParameters.h"
#include "real/Real.h"

namespace kyvadlo {

// The swing after the impact, by the equation of motion of the derivation
// pages with the drag turned against the motion whichever way it goes:
//     theta'' = -(g/l)*sin(theta) - b*theta'*|theta'|,
// theta(0) = 0, theta'(0) = vu0 = ms*vs/((ms+mk)*l).
struct SwingModel {
    double gOverL;  // g/l, 1/s^2
    double b;       // drag coefficient of the equation of motion, no unit; 0 without drag
    double omega0;  // angular speed just after the impact, rad/s
    double step;    // the fixed step of the integration, s (see swingStep)
};

// The two pendulums of one shot: the same impact, without and with drag.
struct SwingModels {
    SwingModel withoutDrag;
    SwingModel withDrag;
};

// The fixed step of the fourth-order Runge-Kutta integration, s. At this step
// the largest deflection without drag is the energy formula's to 1e-13 rad
// on the worked examples, so the step is far below what the result needs.
// Only a swing far faster than any of them (a short cord, a drag that stops
// the ball within a few steps) gets a finer one: at most a thousandth of
// 1/sqrt(g/l) and of 1/(b*vu0), the times over which gravity and the drag
// change the motion, so that the integration stays as exact there.
inline constexpr double swingStep = 1e-4;
// A swing that would need a step below this, s, stops with RunTimeError 205:
// its parameters lie far beyond any experiment (a ball of a hundred metres),
// and following it would take longer than anyone waits.
inline constexpr double shortestSwingStep = 1e-9;

// From the parameters and the bullet speed vs (m/s), by the program's checked
// arithmetic: the faults of the dialogue's own formulas stop it the same way.
// The step of each pendulum follows its own motion: the one without drag is
// not held to the drag's time.
SwingModels swingModels(const PendulumParameters& p, Real vs);

struct SwingState {
    double theta;  // deflection, rad (beyond pi once the pendulum has gone round)
    double omega;  // angular speed, rad/s
};

// One pendulum stepping along the time grid of its model's step. A state
// that leaves the range of numbers (only parameters far beyond any
// experiment get there) stops with RunTimeError 205.
class SwingIntegration {
public:
    explicit SwingIntegration(const SwingModel& model)
        : model_(model), state_{0.0, model.omega0}, previous_(state_) {}

    double time() const { return static_cast<double>(steps_) * model_.step; }
    double stepLength() const { return model_.step; }
    const SwingState& state() const { return state_; }

    // One step.
    void step();

    // Steps until time() >= t.
    void advanceTo(double t);

    // The state at t, between the last two grid points (or at the start), by
    // cubic Hermite interpolation through their angles and angular speeds.
    SwingState at(double t) const;

    // The state h (0 <= h <= the step) after the last grid point but one,
    // by one Runge-Kutta step of that length.
    SwingState partialStep(double h) const;

    // The largest and the smallest theta reached so far, rad: the swing's
    // reach to either side.
    double highest() const { return highest_; }
    double lowest() const { return lowest_; }

private:
    SwingModel model_;
    SwingState state_;
    SwingState previous_;
    long long steps_ = 0;
    double highest_ = 0.0;
    double lowest_ = 0.0;
};

// How the first swing ends.
struct FirstSwing {
    bool overTheTop;  // the pendulum reached the top (|theta| = pi) still moving: it goes round
    double t;         // time of the largest deflection, or of reaching the top, s
    double theta;     // the largest deflection, signed as vs; +-pi at the top, rad
};

// The longest swing looked at, s, and the most steps taken for it; a
// pendulum still rising after them (only parameters no experiment has, such
// as a negative length) has no end.
inline constexpr double longestSwing = 1000.0;
inline constexpr long long mostSwingSteps = 20'000'000;

// How far findFirstSwing looks, s: longestSwing or mostSwingSteps steps,
// whichever is shorter.
double searchedSpan(const SwingModel& model);

// The first largest deflection: where the angular speed first turns (found
// within its step by bisection on the step length), or the top. None when
// neither comes within longestSwing.
std::optional<FirstSwing> findFirstSwing(const SwingModel& model);

// theta of both pendulums at one time.
struct SwingSample {
    double t;                 // s
    double thetaWithoutDrag;  // rad
    double thetaWithDrag;     // rad
};

// Samples at 0, interval, 2*interval, ... up to `until` (s), both ends
// included where they fall on the interval, handed to `take` one by one.
// interval must be positive.
void forEachSample(const SwingModels& models, double interval, double until,
                   const std::function<void(const SwingSample&)>& take);

// The same samples in one list.
std::vector<SwingSample> sampleSwing(const SwingModels& models, double interval, double until);

// The first swing of each pendulum beside the dialogue's own result with
// drag: the first root of the balance equation.
struct SwingNumbers {
    std::optional<FirstSwing> withoutDrag;
    std::optional<FirstSwing> withDrag;
    double balanceRoot;  // the drag search's deflection, rad
    // |largest deflection with drag| - balanceRoot, rad; none when the
    // pendulum with drag has no largest deflection.
    std::optional<double> difference;
};

SwingNumbers computeSwingNumbers(const PendulumParameters& p, Real vs);

}  // namespace kyvadlo
