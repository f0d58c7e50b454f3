/*
 * Draws two swinging pendulums side by side at one common moment. drawSwingFrameAt picks that
 * moment within the step limit, advances each integration to it and packs the angle and extremes
 * into a PendulumView; drawSwingFrame then clears the frame and paints each view in its own half.
 * Nothing is kept here between frames: the motion lives in the caller's SwingIntegration objects.
 * Later strokes cover earlier ones, so the painting order counts.
 */
#include "graphics/SwingFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/Drawing.h"
#include "graphics/Palette.h"
#include "physics/PhysicalConstants.h"

namespace kyvadlo {
namespace {

namespace shade {
inline constexpr std::uint8_t trail = 8;   // dark grey
inline constexpr std::uint8_t reach = 12;  // light red
}  // namespace shade

constexpr int pivotY = 190;  // pixels from the top
constexpr int rod = 140;     // pixels from the pivot to the ball's centre
constexpr int ball = 12;     // radius, pixels
constexpr int half = Framebuffer::width / 2;

struct Point {
    int x;
    int y;
};

// theta = 0 hangs straight down; a positive angle swings to the right.
Point onCircle(int pivotX, double theta, int radius) {
    return {pivotX + static_cast<int>(std::lround(radius * std::sin(theta))),
            pivotY + static_cast<int>(std::lround(radius * std::cos(theta)))};
}

double degrees(double rad) {
    return rad * degreesPerRadian;
}

// The angle as it looks: -180 to 180 degrees however often it went round.
double shownDegrees(double theta) {
    const double turn = 2 * piAsDouble;
    // floor counts the whole turns to take off: 3.5 rad gives floor(1.06) = 1, so -2.78 rad, shown
    // as -159.46 degrees. Exactly pi comes out as -180.
    return degrees(theta - turn * std::floor((theta + piAsDouble) / turn));
}

std::string number(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

void centredText(Framebuffer& frame, int centreX, int y, const std::string& text,
                 std::uint8_t colour) {
    // Moves left by 4 pixels a character, which centres characters 8 pixels wide. size() counts
    // bytes, so the text needs one byte a character.
    drawText(frame, centreX - static_cast<int>(text.size()) * 4, y, text, colour);
}

void drawTrail(Framebuffer& frame, int pivotX, const PendulumView& v) {
    // Once the extremes span a full turn, one circle from -pi to pi replaces the arc, so the work
    // stays bounded however often the pendulum goes round.
    const bool round = v.highest - v.lowest >= 2 * piAsDouble;
    const double from = round ? -piAsDouble : v.lowest;
    const double to = round ? piAsDouble : v.highest;
    // One chord for about 4 pixels of arc: a full circle takes ceil(2*pi*140/4) = 220. At the
    // start both extremes are 0, and the minimum of 1 keeps the loop from dividing by zero.
    const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) * rod / 4)));
    Point last = onCircle(pivotX, from, rod);
    for (int i = 1; i <= pieces; ++i) {
        const Point next = onCircle(pivotX, from + (to - from) * i / pieces, rod);
        drawLine(frame, last.x, last.y, next.x, next.y, shade::trail);
        last = next;
    }
    if (!round) {
        for (const double end : {v.lowest, v.highest}) {
            // An extreme of exactly 0 is still its starting value: the ball has not swung to that
            // side, so no tick.
            if (end != 0.0) {
                const Point inner = onCircle(pivotX, end, rod - ball - 4);
                const Point outer = onCircle(pivotX, end, rod + ball + 4);
                drawLine(frame, inner.x, inner.y, outer.x, outer.y, shade::reach);
            }
        }
    }
}

void drawPendulum(Framebuffer& frame, int pivotX, const char* title, const PendulumView& v,
                  std::uint8_t colour) {
    centredText(frame, pivotX, 16, title, colour);
    // The ceiling the pendulum hangs from.
    drawLine(frame, pivotX - 24, pivotY, pivotX + 24, pivotY, colour::white);
    for (int x = pivotX - 24; x < pivotX + 24; x += 6) {
        drawLine(frame, x, pivotY - 1, x + 5, pivotY - 6, colour::white);
    }
    // The trail goes first so that the rod and the ball lie over it.
    drawTrail(frame, pivotX, v);
    const Point centre = onCircle(pivotX, v.theta, rod);
    drawLine(frame, pivotX, pivotY, centre.x, centre.y, colour::white);
    fillDisc(frame, centre.x, centre.y, ball, colour);

    const double reach = std::fmax(std::fabs(v.highest), std::fabs(v.lowest));
    const std::string largest =
        reach >= piAsDouble ? "fm: pres vrchol" : number("fm = %.2f st.", degrees(reach));
    centredText(frame, pivotX, 372, number("t = %.3f s", v.t), colour::white);
    centredText(frame, pivotX, 388, number("f = %.2f st.", shownDegrees(v.theta)), colour::white);
    centredText(frame, pivotX, 404, largest, shade::reach);
}

}  // namespace

void drawSwingFrame(Framebuffer& frame, const PendulumView& withoutDrag,
                    const PendulumView& withDrag) {
    frame.clear(colour::black);
    drawPendulum(frame, half / 2, "Bez odporu vzduchu", withoutDrag, colour::lightCyan);
    drawPendulum(frame, half + half / 2, "S odporem vzduchu", withDrag, colour::yellow);
    drawLine(frame, half, 40, half, 420, shade::trail);
    centredText(frame, half, 456, "Klavesa nebo zavreni okna: konec", colour::white);
}

double drawSwingFrameAt(Framebuffer& frame, SwingIntegration& withoutDrag,
                        SwingIntegration& withDrag, double t) {
    const auto reach = [](const SwingIntegration& s) {
        return s.time() + static_cast<double>(mostSwingStepsPerFrame) * s.stepLength();
    };
    // The nearer of the two limits holds for both, so the halves show the same moment. A step of
    // 1e-4 s allows 20000 * 1e-4 = 2 s ahead.
    const double shown = std::fmin(t, std::fmin(reach(withoutDrag), reach(withDrag)));
    const auto view = [shown](SwingIntegration& s) {
        // Must come before the reads below: at() interpolates between the last two grid points,
        // and the extremes cover only the steps taken.
        s.advanceTo(shown);
        return PendulumView{shown, s.at(shown).theta, s.highest(), s.lowest()};
    };
    drawSwingFrame(frame, view(withoutDrag), view(withDrag));
    return shown;
}

}  // namespace kyvadlo
