#pragma once

// A swing filmed as a video analysis program tracks it, made by the
// program's own integration: at rest until the impact, then the equation of
// motion of the swing command sampled at each frame, with Gaussian noise on
// the angle if asked. The fit's tests, the fit command's tests, its fuzz
// seeds and the README's sample file share it.

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "analysis/SwingFit.h"
#include "physics/PendulumParameters.h"
#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"
#include "real/Real.h"

namespace kyvadlo {

struct Filming {
    double fps;
    double impact;  // s on the camera's clock
    double until;   // s, the end of the film
    double b;       // the drag of the filmed swing
    double noiseDegrees = 0.0;
    unsigned seed = 0;
};

// The model's own drag of these parameters.
inline double modelDragOf(const PendulumParameters& p) {
    return swingModels(p, 300.0).withDrag.b;
}

// The swing of the pendulum p hit at vs, filmed from t = 0.
inline std::vector<AnglePoint> filmSwing(const PendulumParameters& p, double vs, const Filming& f) {
    SwingModel model = swingModels(p, Real::checked(vs)).withDrag;
    model.b = f.b;
    SwingIntegration swing(model);
    std::mt19937 random(f.seed);
    std::normal_distribution<double> noise(0.0, f.noiseDegrees / degreesPerRadian);
    std::vector<AnglePoint> points;
    for (int frame = 0; frame / f.fps <= f.until; ++frame) {
        const double t = frame / f.fps;
        double theta = 0.0;
        if (t > f.impact) {
            swing.advanceTo(t - f.impact);
            theta = swing.at(t - f.impact).theta;
        }
        if (f.noiseDegrees > 0) {
            theta += noise(random);
        }
        points.push_back({t, theta});
    }
    return points;
}

// The points as a tracker's CSV of the ball's centre: a line naming the
// tracked object, the column names, then t, x, y with `digits` significant
// digits, the pivot at (pivotX, pivotY) with y up, the ball at l from it.
inline std::string trackedPositionsCsv(const std::vector<AnglePoint>& points, double l,
                                       double pivotX, double pivotY, int digits = 17) {
    std::string csv = "ball\nt,x,y\n";
    char line[128];
    for (const AnglePoint& point : points) {
        std::snprintf(line, sizeof line, "%.*g,%.*g,%.*g\n", digits, point.t, digits,
                      pivotX + l * std::sin(point.theta), digits,
                      pivotY - l * std::cos(point.theta));
        csv += line;
    }
    return csv;
}

// The points as a CSV of t and the angle in degrees.
inline std::string trackedAnglesCsv(const std::vector<AnglePoint>& points, int digits = 17) {
    std::string csv = "t,angle\n";
    char line[96];
    for (const AnglePoint& point : points) {
        std::snprintf(line, sizeof line, "%.*g,%.*g\n", digits, point.t, digits,
                      point.theta * degreesPerRadian);
        csv += line;
    }
    return csv;
}

}  // namespace kyvadlo
