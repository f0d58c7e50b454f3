// The swing's pictures read back from the framebuffer: where the balls hang,
// what the trails cover, and that the plot's marks sit on its curves.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "graphics/Framebuffer.h"
#include "graphics/Palette.h"
#include "graphics/SwingFrame.h"
#include "graphics/SwingPlot.h"
#include "physics/PendulumParameters.h"
#include "physics/Swing.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

constexpr std::uint8_t trailColour = 8;
constexpr std::uint8_t markColour = 12;

struct Centre {
    double x;
    double y;
    int pixels;
};

// The centre of the pixels of one colour within a region.
Centre centreOf(const Framebuffer& f, std::uint8_t colour, int x0, int y0, int x1, int y1) {
    Centre c{0, 0, 0};
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (f.at(x, y) == colour) {
                c.x += x;
                c.y += y;
                ++c.pixels;
            }
        }
    }
    if (c.pixels > 0) {
        c.x /= c.pixels;
        c.y /= c.pixels;
    }
    return c;
}

// The rod pivots at (160, 190) and (480, 190); the ball's centre is 140
// pixels from there.
TEST(SwingFrame, EachBallHangsAtItsAngleOnItsSide) {
    const double angles[] = {0.0, 0.5, -1.0, std::numbers::pi / 2, 2.5, std::numbers::pi};
    for (const double theta : angles) {
        SCOPED_TRACE(theta);
        Framebuffer f;
        drawSwingFrame(f, {0.25, theta, std::fmax(theta, 0), std::fmin(theta, 0)},
                       {0.25, -theta, std::fmax(-theta, 0), std::fmin(-theta, 0)});
        // Below the titles, within each half.
        const Centre left = centreOf(f, colour::lightCyan, 0, 32, 319, 360);
        const Centre right = centreOf(f, colour::yellow, 321, 32, 639, 360);
        ASSERT_GT(left.pixels, 300);  // a disc of radius 12
        ASSERT_GT(right.pixels, 300);
        EXPECT_NEAR(left.x, 160 + 140 * std::sin(theta), 1.0);
        EXPECT_NEAR(left.y, 190 + 140 * std::cos(theta), 1.0);
        EXPECT_NEAR(right.x, 480 - 140 * std::sin(theta), 1.0);
        EXPECT_NEAR(right.y, 190 + 140 * std::cos(theta), 1.0);
        // The rod runs from the pivot to the ball: its middle is white.
        const int midX = static_cast<int>(std::lround(160 + 70 * std::sin(theta)));
        const int midY = static_cast<int>(std::lround(190 + 70 * std::cos(theta)));
        bool rod = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                rod = rod || f.at(midX + dx, midY + dy) == colour::white;
            }
        }
        EXPECT_TRUE(rod);
    }
}

bool trailNear(const Framebuffer& f, double theta) {
    const int x = static_cast<int>(std::lround(160 + 140 * std::sin(theta)));
    const int y = static_cast<int>(std::lround(190 + 140 * std::cos(theta)));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (f.at(x + dx, y + dy) == trailColour) {
                return true;
            }
        }
    }
    return false;
}

TEST(SwingFrame, TheTrailCoversTheAnglesReachedAndOnlyThose) {
    Framebuffer f;
    // Back at the bottom after reaching 1.2 rad one way and 0.6 the other.
    drawSwingFrame(f, {1.0, 0.0, 1.2, -0.6}, {1.0, 0.0, 0.0, 0.0});
    for (const double reached : {1.0, 0.7, -0.3, -0.5}) {
        EXPECT_TRUE(trailNear(f, reached)) << reached;
    }
    for (const double beyond : {1.5, 2.0, -0.9, -1.5, std::numbers::pi}) {
        EXPECT_FALSE(trailNear(f, beyond)) << beyond;
    }
    // A tick at either end of the reach.
    EXPECT_GT(centreOf(f, markColour, 240, 200, 319, 360).pixels, 0);
    EXPECT_GT(centreOf(f, markColour, 0, 200, 150, 360).pixels, 0);

    // Once round, the whole circle.
    Framebuffer round;
    drawSwingFrame(round, {1.0, 7.0, 7.0, 0.0}, {1.0, 0.0, 0.0, 0.0});
    for (const double any : {2.0, std::numbers::pi, -2.0, -1.0}) {
        EXPECT_TRUE(trailNear(round, any)) << any;
    }
}

// The highest point of each curve (its colour, inside the plot) and the
// centre of the nearest mark agree: the marks sit at the largest deflections.
// A frame takes a bounded amount of work: a swing of a very fine step (a
// bullet of 1e10 m/s) shows the moment that many steps reach, and the next
// frame goes on from there; a typical swing shows the time asked for.
TEST(SwingFrame, AFrameIntegratesABoundedNumberOfSteps) {
    const SwingModel fine{9.81, 0.5, 1e6, 1e-9};
    SwingIntegration without(SwingModel{9.81, 0.0, 1e6, 1e-9});
    SwingIntegration with(fine);
    Framebuffer frame;
    const double most = static_cast<double>(mostSwingStepsPerFrame) * 1e-9;
    const double first = drawSwingFrameAt(frame, without, with, 0.02);
    EXPECT_NEAR(first, most, 1e-15);
    EXPECT_LE(with.time(), most + 2e-9);
    const double second = drawSwingFrameAt(frame, without, with, 0.04);
    EXPECT_NEAR(second, 2 * most, 1e-15);

    const SwingModels typical = swingModels(typicalParameters, typicalSpeed);
    SwingIntegration a(typical.withoutDrag);
    SwingIntegration b(typical.withDrag);
    EXPECT_EQ(drawSwingFrameAt(frame, a, b, 0.5), 0.5);
}

TEST(SwingPlot, MarksSitAtTheHighestPointOfEachCurve) {
    struct Case {
        const char* name;
        PendulumParameters p;
        Real vs;
    };
    const Case cases[] = {{"strong drag", {0.05, 0.2, 0.3, 0.8}, 12},
                          {"strong drag, far apart", {0.05, 0.2, 0.3, 0.8}, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Framebuffer f = drawSwingPlot(c.p, c.vs);
        for (const std::uint8_t colour : {colour::lightCyan, colour::yellow}) {
            // The top row of the curve, where it is flat for many columns: its middle.
            const std::optional<int> top = [&]() -> std::optional<int> {
                for (int y = 64; y <= 431; ++y) {
                    for (int x = 65; x <= 623; ++x) {
                        if (f.at(x, y) == colour) {
                            return y;
                        }
                    }
                }
                return std::nullopt;
            }();
            ASSERT_TRUE(top);
            const int y = *top;
            const int x = static_cast<int>(std::lround(centreOf(f, colour, 65, y, 623, y).x));
            const Centre mark = centreOf(f, markColour, x - 6, y - 6, x + 6, y + 6);
            ASSERT_GT(mark.pixels, 8) << int{colour};
            EXPECT_NEAR(mark.x, x, 3.0) << int{colour};
            EXPECT_NEAR(mark.y, y, 1.5) << int{colour};
        }
    }
}

TEST(SwingPlot, BothCurvesStartAtTheOriginAndTheAxesAreWhite) {
    const Framebuffer f = drawSwingPlot({0.05, 0.2, 0.3, 0.8}, 12);
    // The axes: the left column and the bottom row of the plot, where the
    // curves leave it.
    for (int y = 64; y <= 431; y += 17) {
        EXPECT_EQ(f.at(64, y), colour::white) << y;
    }
    for (int x = 81; x <= 623; x += 17) {
        EXPECT_EQ(f.at(x, 431), colour::white) << x;
    }
    // Just right of the origin, a pixel of a curve.
    bool curve = false;
    for (int y = 420; y < 431; ++y) {
        curve = curve || f.at(66, y) == colour::yellow || f.at(66, y) == colour::lightCyan;
    }
    EXPECT_TRUE(curve);
    // Over the top there is no largest deflection to mark, yet the curve runs
    // on through the top: the picture is drawn all the same.
    const Framebuffer round = drawSwingPlot(typicalParameters, 700);
    EXPECT_GT(centreOf(round, colour::lightCyan, 65, 64, 623, 430).pixels, 300);
}

}  // namespace
}  // namespace kyvadlo
