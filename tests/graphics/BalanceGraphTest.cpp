// The balance graph as it lands in the framebuffer: the scale, the axes,
// both curves, the limits of the vertical range and the arithmetic faults.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/BalanceGraph.h"
#include "graphics/Font8x8.h"
#include "graphics/Palette.h"
#include "real/RunTimeError.h"
#include "tests/support/GraphTesting.h"

namespace kyvadlo {
namespace {

using testing::drawnGraph;
using testing::typicalState;

constexpr std::uint8_t white = colour::white;
constexpr std::uint8_t yellow = colour::yellow;
constexpr std::uint8_t cyan = colour::lightCyan;

RunState stateWith(double k1, double k2, double k3, double b) {
    RunState state;
    state.coefficients = {Real::checked(k1), Real::checked(k2), Real::checked(k3),
                          Real::checked(b)};
    return state;
}

// The rows of one column holding the colour, top to bottom.
std::vector<int> rowsIn(const Framebuffer& frame, int x, std::uint8_t colour) {
    std::vector<int> rows;
    for (int y = 0; y < Framebuffer::height; ++y) {
        if (frame.at(x, y) == colour) {
            rows.push_back(y);
        }
    }
    return rows;
}

int count(const Framebuffer& frame, std::uint8_t colour) {
    int n = 0;
    for (std::uint8_t p : frame.pixels()) {
        n += p == colour ? 1 : 0;
    }
    return n;
}

// The topmost pixel of the colour in a column.
std::optional<int> topIn(const Framebuffer& frame, int x, std::uint8_t colour) {
    const std::vector<int> rows = rowsIn(frame, x, colour);
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front();
}

const std::vector<int> tickColumns = {44,  79,  114, 149, 184, 219, 254, 289, 324,
                                      359, 393, 428, 463, 498, 533, 568, 603, 638};

// With all coefficients 0 both curves lie at y = -200, so only the scale and
// the axes remain: every white pixel is accounted for here, built from the
// layout and the glyphs rather than from the drawing code.
TEST(BalanceGraph, ScaleAndAxesAreExactlyWhereTheLayoutPutsThem) {
    RunState state = stateWith(0, 0, 0, 0);
    const Framebuffer frame = drawnGraph(state);

    std::set<std::pair<int, int>> expected;  // (x, y)
    for (int x = 0; x < 640; ++x) {
        expected.insert({x, 50});
    }
    for (int y = 0; y < 480; ++y) {
        expected.insert({20, y});
    }
    auto addText = [&](const std::string& text, int left, int top) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph& g = glyphOf(static_cast<unsigned char>(text[i]));
            for (int row = 0; row < 8; ++row) {
                for (int col = 0; col < 8; ++col) {
                    const int x = left + 8 * static_cast<int>(i) + col;
                    if ((g[row] & (0x80 >> col)) && x < 640) {
                        expected.insert({x, top + row});
                    }
                }
            }
        }
    };
    for (std::size_t i = 0; i < tickColumns.size(); ++i) {
        for (int y = 48; y <= 52; ++y) {
            expected.insert({tickColumns[i], y});
        }
        addText(std::to_string(10 * (i + 1)), tickColumns[i] - 5, 40);
    }
    addText("0", 2, 40);

    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (frame.at(x, y) == white) {
                drawn.insert({x, y});
            } else {
                EXPECT_EQ(frame.at(x, y), 0) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(drawn, expected);

    // "180" starts at 633: its "1" is cut after seven columns, the "8" and
    // "0" are wholly past the edge.
    EXPECT_EQ(tickColumns.back() - 5, 633);
    std::set<int> columnsOfTheLastLabel;
    for (const auto& [x, y] : drawn) {
        if (y >= 40 && y < 48 && x >= 630) {
            columnsOfTheLastLabel.insert(x);
        }
    }
    EXPECT_EQ(*columnsOfTheLastLabel.begin(), 633 + 1) << "the 1 starts one column in";
    EXPECT_EQ(*columnsOfTheLastLabel.rbegin(), 639);
}

// What the drawing reports for the dialogue to record.
TEST(BalanceGraph, ReportsTheModeTheLastLabelAndTheLastAngle) {
    auto log = std::make_shared<testing::CaptureLog>();
    Graphics graphics({testing::captureCandidate(log)});
    const BalanceGraphResult result = drawBalanceGraph(graphics, typicalState().coefficients);
    EXPECT_EQ(result.graphicsDriver, 9);
    EXPECT_EQ(result.graphicsMode, 2);
    EXPECT_EQ(result.tickCount, 18);
    EXPECT_EQ(result.labelText, "0");
    EXPECT_GT(result.lastAngle.value(), 3.0);
    EXPECT_LT(result.lastAngle.value(), 3.0 + 1e-6) << "the 3000th step is the first past 3.0";
}

// Points on y = 50 and x = 20 are painted over by the next step's axes, so
// only the last step's point stays on an axis.
TEST(BalanceGraph, AxesAreRedrawnOverEarlierCurvePoints) {
    // Yellow: v = k3 = -12.5, the row of the horizontal axis.
    // Light cyan: v = -20 cos fi, near y = 199, starting in column 20.
    RunState state = stateWith(0, 20, -12.5, 0);
    const Framebuffer frame = drawnGraph(state);
    for (int x = 0; x < 640; ++x) {
        EXPECT_EQ(frame.at(x, 50), x == 620 ? yellow : white) << "x = " << x;
    }
    EXPECT_EQ(frame.at(20, 199), white);
    EXPECT_EQ(frame.at(21, 199), cyan);
}

// With b = 0 the yellow side is k3 at every step: one row of points from
// x = 21 to x = 620 (those at x = 20 are under the vertical axis), or none.
TEST(BalanceGraph, OnlyValuesFromJustAboveMinus34ToMinus10AreOnTheScreen) {
    struct Case {
        double v;
        std::optional<int> row;
    };
    const std::vector<Case> cases = {
        {-10.0, 0},   {-9.99, std::nullopt}, {-33.99, 479}, {-34.0, std::nullopt},
        {-20.0, 200}, {0.0, std::nullopt},   {-3290.0, 64},  // y = 65600, whose low 16 bits are 64
    };
    for (const Case& c : cases) {
        RunState state = stateWith(0, 0, c.v, 0);
        const Framebuffer frame = drawnGraph(state);
        if (c.row) {
            EXPECT_EQ(rowsIn(frame, 300, yellow), std::vector<int>{*c.row}) << "v = " << c.v;
            EXPECT_EQ(count(frame, yellow), 600) << "v = " << c.v;
        } else {
            EXPECT_EQ(count(frame, yellow), 0) << "v = " << c.v;
        }
    }
}

// The running sum of 0.001 first exceeds 3.0 at its 3000th step, so the
// last point drawn is the one at 3.000 in column 620, not one at 3.001. A
// steep left side sets the two 20 rows apart.
TEST(BalanceGraph, DrawsExactly3000StepsTheLastInColumn620) {
    const double k1 = -1000;
    const double k2 = 120;
    RunState state = stateWith(k1, k2, 0, 0);
    const Framebuffer frame = drawnGraph(state);

    auto rowAt = [&](double fi) {
        return -200 - static_cast<int>(std::trunc((k1 * std::sin(fi) - k2 * std::cos(fi)) * 20));
    };
    EXPECT_EQ(rowsIn(frame, 620, cyan), std::vector<int>{rowAt(3.0)});
    EXPECT_NE(rowAt(3.0), rowAt(3.001));
    EXPECT_TRUE(rowsIn(frame, 621, cyan).empty());
    EXPECT_EQ(rowsIn(frame, 619, cyan).size(), 5u) << "2.995 to 2.999";
}

TEST(BalanceGraph, NoYellowPointWhenK3IsZero) {
    RunState state = typicalState();
    state.coefficients.k3 = 0;
    const Framebuffer frame = drawnGraph(state);
    EXPECT_EQ(count(frame, yellow), 0);
    EXPECT_GT(count(frame, cyan), 0);
}

// ms = 0.01, mk = 1, r = 0.05, l = 1, vs = 300: the two sides meet near the
// deflection with drag, about 0.985 rad.
TEST(BalanceGraph, TypicalDataShowsTheTrailsMeetingNearTheDeflection) {
    RunState state = typicalState();
    const Framebuffer frame = drawnGraph(state);

    EXPECT_EQ(rowsIn(frame, 21, yellow), std::vector<int>{15});
    EXPECT_EQ(rowsIn(frame, 620, yellow), std::vector<int>{12});
    // Where the trails cross, a light-cyan point drawn after the yellow one
    // can hide it.
    int yellowRow = 15;
    int meet = 0;
    for (int x = 21; x <= 620; ++x) {
        const std::optional<int> y = topIn(frame, x, yellow);
        const std::optional<int> c = topIn(frame, x, cyan);
        if (!y) {
            ASSERT_TRUE(c) << "no yellow point at x = " << x;
        } else {
            ASSERT_LE(*y, yellowRow) << "the yellow trail rises, x = " << x;
            yellowRow = *y;
        }
        if (meet == 0 && c && (!y || *c <= *y)) {
            meet = x;
        }
    }

    EXPECT_EQ(topIn(frame, 21, cyan), 192);
    EXPECT_EQ(meet, 217);
    EXPECT_EQ(topIn(frame, meet, cyan), 14);

    int lastCyan = 0;
    for (int x = 21; x < 640; ++x) {
        if (topIn(frame, x, cyan)) {
            lastCyan = x;
        }
    }
    EXPECT_EQ(lastCyan, 226) << "the cyan trail leaves the top";
    EXPECT_EQ(topIn(frame, 226, cyan), 0);
}

std::string fixturePath(const std::string& name) {
    return std::string(KYVADLO_GRAPH_FIXTURES) + "/" + name;
}

// The whole picture of the typical data against the reviewed image, so that
// any pixel that moves shows.
TEST(BalanceGraph, TypicalDataMatchesTheGoldenImage) {
    RunState state = typicalState();
    const Framebuffer frame = drawnGraph(state);
    const std::string golden = fixturePath("typical_balance_graph.png");
    if (std::getenv("KYVADLO_UPDATE_GOLDEN") != nullptr) {
        testing::writePng(golden, frame);
        GTEST_SKIP() << "wrote " << golden;
    }
    const std::optional<Framebuffer> expected = testing::readPng(golden);
    ASSERT_TRUE(expected) << "cannot read " << golden;
    if (*expected == frame) {
        return;
    }
    const std::string actual = ::testing::TempDir() + "typical_balance_graph.actual.png";
    testing::writePng(actual, frame);
    std::ostringstream diff;
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (expected->at(x, y) != frame.at(x, y) && ++differing <= 10) {
                diff << "  (" << x << "," << y << "): expected " << int{expected->at(x, y)}
                     << ", drawn " << int{frame.at(x, y)} << "\n";
            }
        }
    }
    ADD_FAILURE() << differing << " pixels differ from " << golden << "; the drawing is in "
                  << actual << "\n"
                  << diff.str();
}

TEST(BalanceGraph, ArithmeticFaultsStopTheRunWithTheirCodes) {
    struct Case {
        std::string what;
        double k1, k2, k3, b;
        int code;
    };
    const std::vector<Case> cases = {
        {"exponent past 88 on the yellow side", 0, 0, -10, 100, 205},
        {"yellow value past 2^31 pixels", 0, 0, -2e8, 0, 207},
        {"product past the largest real", 0, 0, -1e38, 0, 205},
        {"light-cyan value past 2^31 pixels", 2e8, 0, -10, 0, 207},
    };
    for (const Case& c : cases) {
        RunState state = stateWith(c.k1, c.k2, c.k3, c.b);
        try {
            drawnGraph(state);
            ADD_FAILURE() << c.what << ": no fault";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.code, c.code) << c.what;
        }
    }
}

// No backend can show the picture: detection finds nothing, initialisation
// fails silently, and the first tick line is the first drawing that fails.
TEST(BalanceGraph, WithoutGraphicsTheFirstTickLineFails) {
    Graphics graphics({testing::absentCandidate()});
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    graphics.detect(driver, mode);
    EXPECT_EQ(driver, -2);
    EXPECT_THROW(drawBalanceGraph(graphics, typicalState().coefficients), GraphicsNotInitialized);
    EXPECT_EQ(count(graphics.frame(), 0), 640 * 480);
}

}  // namespace
}  // namespace kyvadlo
