// The deflection search checked against the motion itself: the swing
// theta'' = -(g/l)*sin(theta) - b*theta'^2 after the impact, integrated in
// time with a fixed-step fourth-order Runge-Kutta method until the pendulum
// stops, must end where the search puts the first root.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics/Coefficients.h"
#include "physics/Deflection.h"
#include "physics/PendulumParameters.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

constexpr double g = 9.81;  // m/s^2

struct Swing {
    double theta;  // rad
    double omega;  // rad/s
};

struct Motion {
    double gOverL;  // 1/s^2
    double b;       // no unit

    Swing derivative(Swing s) const {
        return {s.omega, -gOverL * std::sin(s.theta) - b * s.omega * s.omega};
    }

    Swing step(Swing s, double dt) const {
        const Swing a = derivative(s);
        const Swing k2 = derivative({s.theta + dt / 2 * a.theta, s.omega + dt / 2 * a.omega});
        const Swing k3 = derivative({s.theta + dt / 2 * k2.theta, s.omega + dt / 2 * k2.omega});
        const Swing k4 = derivative({s.theta + dt * k3.theta, s.omega + dt * k3.omega});
        return {s.theta + dt / 6 * (a.theta + 2 * k2.theta + 2 * k3.theta + k4.theta),
                s.omega + dt / 6 * (a.omega + 2 * k2.omega + 2 * k3.omega + k4.omega)};
    }
};

// The largest deflection (rad): steps of dt until the angular speed turns,
// then the fraction of the last step where it is zero, by bisection.
double highestAngle(const PendulumParameters& p, double vs, double dt) {
    const double ms = p.ms.value();
    const double mk = p.mk.value();
    const double l = p.l.value();
    const double r = p.r.value();
    const Motion motion{g / l, 0.48 * 1.3 * std::numbers::pi * r * r * l / (2 * (ms + mk))};
    Swing s{0.0, ms * vs / ((ms + mk) * l)};
    for (int n = 0; n < 10'000'000; ++n) {
        const Swing next = motion.step(s, dt);
        if (next.omega <= 0) {
            double lo = 0;
            double hi = dt;
            for (int i = 0; i < 80; ++i) {
                const double mid = (lo + hi) / 2;
                (motion.step(s, mid).omega > 0 ? lo : hi) = mid;
            }
            return motion.step(s, lo).theta;
        }
        s = next;
    }
    ADD_FAILURE() << "the pendulum never stopped";
    return 0;
}

TEST(DragPhysics, SearchFindsWhereTheSwingStops) {
    struct Case {
        const char* name;
        PendulumParameters p;  // kg, kg, m, m
        double vs;             // m/s
    };
    const Case cases[] = {
        {"light drag, small swing", {0.01, 1.0, 0.01, 1.0}, 20},
        {"light drag, near the top", {0.01, 1.0, 0.01, 1.0}, 632},
        {"typical, a few degrees", typicalParameters, 30},
        {"typical", typicalParameters, 300},
        {"typical, beyond 90 degrees", typicalParameters, 548},
        {"typical, 175 degrees", typicalParameters, 634.6},
        {"heavy pendulum", {0.005, 2.0, 0.1, 1.5}, 400},
        {"strong drag", {0.05, 0.2, 0.3, 0.8}, 12},
        {"strong drag, beyond 90 degrees", {0.05, 0.2, 0.3, 0.8}, 30},
        {"very strong drag", {0.05, 0.1, 0.5, 2.0}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceCoefficients k;
        k.b = computeDragCoefficient(c.p);
        k = computeBalanceCoefficients(c.p, Real::checked(c.vs), k.b);
        const double fi = findDragDeflection(k).fi.value();
        const double theta = highestAngle(c.p, c.vs, 1e-4);
        EXPECT_NEAR(fi, theta, 1e-6) << "b=" << k.b.value();
    }
}

}  // namespace
}  // namespace kyvadlo
