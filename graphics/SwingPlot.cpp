/*
 * Turns the pendulum's parameters and a bullet speed into a finished plot of deflection against
 * time. drawSwingPlot searches both models for their first swing, takes the length of the plot
 * from the results, samples the curves and fits an axis to each direction. All curves, ticks and
 * crosses go through columnOf and rowOf with those same two axes, which keeps them aligned. The
 * grid is painted before the curves and the curves before the crosses, since later strokes cover
 * earlier ones. An empty FirstSwing means that no largest deflection was found, and the plot
 * length, legend and marks each handle it.
 */
#include "graphics/SwingPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Drawing.h"
#include "graphics/Palette.h"
#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"

namespace kyvadlo {
namespace {

namespace shade {
inline constexpr std::uint8_t grid = 8;   // dark grey
inline constexpr std::uint8_t mark = 12;  // light red
inline constexpr std::uint8_t withoutDrag = colour::lightCyan;
inline constexpr std::uint8_t withDrag = colour::yellow;
}  // namespace shade

// The plot area, pixels, both ends included.
constexpr int left = 64;
constexpr int right = 623;
constexpr int top = 64;
constexpr int bottom = 431;

double degrees(double rad) {
    return rad * degreesPerRadian;
}

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// A value as short as it reads well: up to five significant digits, no
// trailing zeros.
std::string shortNumber(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5g", v);
    return text;
}

// One axis: the range covered and the step between labelled ticks, a 1, 2
// or 5 times a power of ten giving four to ten ticks.
struct Axis {
    double low;
    double high;
    double step;
    int decimals;

    static Axis covering(double low, double high) {
        // An empty range would send zero into log10 below, so it is widened to one unit.
        if (!(high > low)) {
            high = low + 1.0;
        }
        // Aims at eight steps, then rounds the step up to a 1, 2 or 5. For 0 to 3.3, rough is
        // 0.4125 and power 0.1, so 0.1 and 0.2 are too small and 0.5 is taken.
        const double rough = (high - low) / 8.0;
        const double power = std::pow(10.0, std::floor(std::log10(rough)));
        double step = power;
        for (const double f : {1.0, 2.0, 5.0, 10.0}) {
            step = f * power;
            if (step >= rough) {
                break;
            }
        }
        // Just enough decimals to tell ticks apart: 0.5 needs 1, 20 needs 0. The small addend
        // keeps a step such as 0.01 from gaining a decimal when its logarithm comes out a hair
        // below -2.
        const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
        // Both ends move outwards to whole steps, so 3.3 with step 0.5 becomes 3.5. The 1e-9 stops
        // a bound already on a step from moving one further through rounding.
        return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step,
                decimals};
    }

    // The ticks from low to high, counted so that none is lost to rounding.
    std::vector<double> ticks() const {
        std::vector<double> values;
        const long long n = std::llround((high - low) / step);
        for (long long i = 0; i <= n; ++i) {
            // Each tick is computed from its index, so rounding errors do not add up along the
            // axis.
            values.push_back(low + static_cast<double>(i) * step);
        }
        return values;
    }
};

int columnOf(const Axis& time, double t) {
    // The low end falls on column 64 and the high end on 623. Nothing is clamped here; a time
    // outside the axis gives a column outside the plot.
    return left +
           static_cast<int>(std::lround((t - time.low) / (time.high - time.low) * (right - left)));
}

int rowOf(const Axis& angle, double deg) {
    const double r = (deg - angle.low) / (angle.high - angle.low) * (bottom - top);
    // Rows grow downwards, so larger angles are subtracted from the bottom. The clamp keeps a huge
    // angle within what an int can hold while leaving it well outside the plot.
    return bottom - static_cast<int>(std::lround(std::clamp(r, -1e6, 1e6)));
}

int textWidth(const std::string& text) {
    return static_cast<int>(text.size()) * 8;
}

void drawAxes(Framebuffer& frame, const Axis& time, const Axis& angle) {
    for (const double t : time.ticks()) {
        const int x = columnOf(time, t);
        drawLine(frame, x, top, x, bottom, shade::grid);
        drawLine(frame, x, bottom, x, bottom + 4, colour::white);
        const std::string label = fixed(t, time.decimals);
        drawText(frame, x - textWidth(label) / 2, bottom + 8, label, colour::white);
    }
    for (const double a : angle.ticks()) {
        const int y = rowOf(angle, a);
        drawLine(frame, left, y, right, y, shade::grid);
        drawLine(frame, left - 4, y, left, y, colour::white);
        const std::string label = fixed(a, angle.decimals);
        // Right-aligned to end 8 pixels before the axis; y - 4 centres the 8-pixel characters on
        // the tick.
        drawText(frame, left - 8 - textWidth(label), y - 4, label, colour::white);
    }
    drawLine(frame, left, top, left, bottom, colour::white);
    drawLine(frame, left, bottom, right, bottom, colour::white);
    // When the range starts at 0, the bottom axis is already the zero line.
    if (angle.low < 0) {
        const int zero = rowOf(angle, 0.0);
        drawLine(frame, left, zero, right, zero, colour::white);
    }
    drawText(frame, right - textWidth("t [s]"), bottom + 24, "t [s]", colour::white);
    drawText(frame, 8, top - 16, "f [stupne]", colour::white);
}

// The curve one column at a time, each column joined to the last by a
// vertical run, so that a steep part stays unbroken; clipped to the plot.
void drawCurve(Framebuffer& frame, const Axis& time, const Axis& angle,
               const std::vector<double>& t, const std::vector<double>& theta,
               std::uint8_t colour) {
    // Needs at least one sample, and theta must be as long as t.
    int lastRow = rowOf(angle, degrees(theta.front()));
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int x = columnOf(time, t[i]);
        const int y = rowOf(angle, degrees(theta[i]));
        const int from = std::clamp(std::min(lastRow, y), top, bottom);
        const int to = std::clamp(std::max(lastRow, y), top, bottom);
        // Judged from the unclamped rows: a run from row -50 to 20 clamps to row 64 at both ends
        // and would leave a false dot on the top edge.
        const bool visible = !(std::max(lastRow, y) < top || std::min(lastRow, y) > bottom);
        if (visible && x >= left && x <= right) {
            drawLine(frame, x, from, x, to, colour);
        }
        // Kept unclamped, so a curve coming back into the plot is joined from its true height.
        lastRow = y;
    }
}

std::string describe(const std::optional<FirstSwing>& first) {
    if (!first) {
        return "bez nejvetsi vychylky do " + shortNumber(longestSwing) + " s";
    }
    // Going over the top is no largest deflection, so only the time is given.
    if (first->overTheTop) {
        return "pres vrchol v t=" + fixed(first->t, 4) + " s";
    }
    return "fm=" + fixed(degrees(first->theta), 4) + " st. v t=" + fixed(first->t, 4) + " s";
}

void drawMark(Framebuffer& frame, const Axis& time, const Axis& angle,
              const std::optional<FirstSwing>& first, int labelOffset) {
    if (!first) {
        return;
    }
    const int x = columnOf(time, first->t);
    const int y = rowOf(angle, degrees(first->theta));
    drawLine(frame, x - 4, y - 4, x + 4, y + 4, shade::mark);
    drawLine(frame, x - 4, y + 4, x + 4, y - 4, shade::mark);
    const std::string label = first->overTheTop ? "vrchol" : fixed(degrees(first->theta), 2);
    // Pulls the label left near the edge: "45.00" is 40 pixels wide and starts at column 583 at
    // the latest.
    const int labelX = std::min(x + 8, right - textWidth(label));
    drawText(frame, labelX, y + labelOffset, label, shade::mark);
}

void drawLegend(Framebuffer& frame, const PendulumParameters& p, Real vs,
                const std::optional<FirstSwing>& without, const std::optional<FirstSwing>& with) {
    const std::string title =
        "ms=" + shortNumber(p.ms.value()) + " kg  mk=" + shortNumber(p.mk.value()) +
        " kg  r=" + shortNumber(p.r.value()) + " m  l=" + shortNumber(p.l.value()) +
        " m  vs=" + shortNumber(vs.value()) + " m/s";
    drawText(frame, (Framebuffer::width - textWidth(title)) / 2, 6, title, colour::white);
    // The second label has one more space, so both descriptions start in the same column.
    const struct {
        int y;
        std::uint8_t colour;
        std::string text;
    } rows[] = {{22, shade::withoutDrag, "Bez odporu vzduchu: " + describe(without)},
                {36, shade::withDrag, "S odporem vzduchu:  " + describe(with)}};
    for (const auto& row : rows) {
        fillRectangle(frame, left, row.y + 3, left + 23, row.y + 4, row.colour);
        drawText(frame, left + 32, row.y, row.text, row.colour);
    }
}

double plotEnd(const SwingModels& models, const std::optional<FirstSwing>& without,
               const std::optional<FirstSwing>& with) {
    // A pendulum without a first swing counts with the whole span searched; the later of the two
    // ends wins, so both marks fit.
    const double end = std::max(without ? without->t : searchedSpan(models.withoutDrag),
                                with ? with->t : searchedSpan(models.withDrag));
    if (end > 0.0) {
        return 1.1 * end;
    }
    // No swing at all: a quarter of the small swing's period shows it still.
    const double gOverL = models.withoutDrag.gOverL;
    // The quarter period is (pi/2)/sqrt(g/l). With gOverL = 9.81 that is about 0.50 s, and 0.55 s
    // with the tenth added.
    return gOverL > 0 ? 1.1 * piAsDouble / 2 / std::sqrt(gOverL) : 1.0;
}

}  // namespace

Framebuffer drawSwingPlot(const PendulumParameters& p, Real vs) {
    const SwingModels models = swingModels(p, vs);
    const std::optional<FirstSwing> without = findFirstSwing(models.withoutDrag);
    const std::optional<FirstSwing> with = findFirstSwing(models.withDrag);
    const double end = plotEnd(models, without, with);

    // Two samples a column.
    const std::vector<SwingSample> samples = sampleSwing(models, end / (2.0 * (right - left)), end);
    std::vector<double> t;
    std::vector<double> thetaWithout;
    std::vector<double> thetaWith;
    // Starting both at 0 keeps the rest position inside the angle axis.
    double low = 0.0;
    double high = 0.0;
    for (const SwingSample& s : samples) {
        t.push_back(s.t);
        thetaWithout.push_back(s.thetaWithoutDrag);
        thetaWith.push_back(s.thetaWithDrag);
        low = std::min({low, degrees(s.thetaWithoutDrag), degrees(s.thetaWithDrag)});
        high = std::max({high, degrees(s.thetaWithoutDrag), degrees(s.thetaWithDrag)});
    }
    const Axis time = Axis::covering(0.0, end);
    const Axis angle = Axis::covering(low, high);

    Framebuffer frame;
    drawLegend(frame, p, vs, without, with);
    drawAxes(frame, time, angle);
    drawCurve(frame, time, angle, t, thetaWithout, shade::withoutDrag);
    // Drawn second, so the curve with drag shows where the two coincide.
    drawCurve(frame, time, angle, t, thetaWith, shade::withDrag);
    // The label of the higher mark above it, of the lower one below.
    const bool withoutHigher =
        !with || (without && std::fabs(without->theta) >= std::fabs(with->theta));
    // The cross reaches 4 pixels each way. Offset -12 ends the 8-pixel text just above it, and 6
    // starts the text just below.
    drawMark(frame, time, angle, without, withoutHigher ? -12 : 6);
    drawMark(frame, time, angle, with, withoutHigher ? 6 : -12);
    return frame;
}

}  // namespace kyvadlo
