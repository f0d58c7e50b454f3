// The small graphics layer: detection and initialisation over the backend
// list, and the drawing operations on the framebuffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/BalanceGraph.h"
#include "graphics/Font8x8.h"
#include "graphics/Graphics.h"
#include "tests/support/GraphTesting.h"

namespace kyvadlo {
namespace {

using testing::absentCandidate;
using testing::captureCandidate;
using testing::CaptureLog;
using testing::failingCandidate;

// Runs Graphics on backend candidates supplied by the test support and judges it by what can be
// read back: the framebuffer's pixels, and the log shared with the capturing backend. Detection
// and initialisation are tested on local Graphics objects with different candidate lists, while
// the drawing tests use a fixture that is already open. These draw, collect the pixels of one
// colour as a list and compare it with an exact list, so a stray pixel fails as surely as a
// missing one. Calling initialise again gives a drawing test a black frame and colour 15 to start
// from.
struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

// Every pixel of the given colour, row by row.
std::vector<Point> pixelsOf(const Framebuffer& frame, std::uint8_t colour) {
    // The lists are compared element by element, so an expected list has to follow this scan: top
    // row first, left to right within a row.
    std::vector<Point> found;
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            if (frame.at(x, y) == colour) {
                found.push_back({x, y});
            }
        }
    }
    return found;
}

int countNonBlack(const Framebuffer& frame) {
    // Colour 0 can fill at most the whole frame, so the unsigned subtraction cannot wrap.
    return static_cast<int>(Framebuffer::width * Framebuffer::height - pixelsOf(frame, 0).size());
}

// Graphics on a capturing backend, opened as the graph opens it.
class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() : graphics_({captureCandidate(log_)}) {
        std::int16_t driver = 0;
        std::int16_t mode = 0;
        graphics_.detect(driver, mode);
        graphics_.initialise(driver, mode, " ");
    }

    // Must stay declared before graphics_: members are constructed in declaration order, and the
    // constructor hands this log to the capturing candidate.
    std::shared_ptr<CaptureLog> log_ = std::make_shared<CaptureLog>();
    Graphics graphics_;
};

TEST(GraphicsDetection, ReportsVgaWhenSomeBackendIsThereElseNotDetected) {
    struct Case {
        std::string what;
        std::function<BackendCandidates()> candidates;
        std::int16_t driver;
        std::int16_t mode;
    };
    const auto log = std::make_shared<CaptureLog>();
    const std::vector<Case> cases = {
        {"no backend at all", [] { return BackendCandidates{}; }, -2, 0},
        {"only an absent one", [] { return BackendCandidates{absentCandidate()}; }, -2, 0},
        {"one there after an absent one",
         [&] {
             // The log is captured by reference, so it has to outlive the call that builds the
             // candidates.
             return BackendCandidates{absentCandidate(), captureCandidate(log)};
         },
         9, 2},
        {"one there that will not open", [] { return BackendCandidates{failingCandidate()}; }, 9,
         2},
    };
    for (const Case& c : cases) {
        Graphics graphics(c.candidates());
        // Neither 77 is an expected result, so a value that detect left unwritten would show,
        // including the mode of 0 that goes with driver -2.
        std::int16_t driver = 77;
        std::int16_t mode = 77;
        graphics.detect(driver, mode);
        EXPECT_EQ(driver, c.driver) << c.what;
        EXPECT_EQ(mode, c.mode) << c.what;
    }
}

TEST(GraphicsInitialisation, OpensTheFirstBackendThatOpens) {
    const auto log = std::make_shared<CaptureLog>();
    // The absent and the failing candidate come first, so initialise has to pass over both to
    // reach the one that opens.
    Graphics graphics({absentCandidate(), failingCandidate(), captureCandidate(log)});
    graphics.initialise(9, 2, " ");
    EXPECT_TRUE(graphics.initialised());
    EXPECT_TRUE(log->open);
    EXPECT_EQ(log->presents, 0) << "nothing shown before the picture is drawn";
    graphics.refresh();
    EXPECT_EQ(log->presents, 1) << "the cleared screen at the first refresh";
    graphics.refresh();
    EXPECT_EQ(log->presents, 1) << "nothing drawn since";
    graphics.close();
    EXPECT_FALSE(log->open);
    EXPECT_FALSE(graphics.initialised());
}

// Drawing while graphics is not initialised is the failure path of the graph.
TEST(GraphicsInitialisation, EveryDrawingOperationFailsWhenNothingOpened) {
    struct Case {
        std::string what;
        std::function<BackendCandidates()> candidates;
        std::int16_t driver;
        std::int16_t mode;
    };
    const auto log = std::make_shared<CaptureLog>();
    // The first two cases offer a backend that could open, so only the driver or mode can stop
    // them; the last two pass the accepted 9 and 2, so only the backends can.
    const std::vector<Case> cases = {
        {"not detected", [&] { return BackendCandidates{captureCandidate(log)}; }, -2, 0},
        {"another mode", [&] { return BackendCandidates{captureCandidate(log)}; }, 9, 1},
        {"no backend opens", [] { return BackendCandidates{failingCandidate()}; }, 9, 2},
        {"no backend", [] { return BackendCandidates{}; }, 9, 2},
    };
    const std::vector<std::pair<std::string, std::function<void(Graphics&)>>> operations = {
        {"set colour", [](Graphics& g) { g.setColour(15); }},
        {"line", [](Graphics& g) { g.line(0, 0, 10, 10); }},
        {"put pixel", [](Graphics& g) { g.putPixel(1, 1, 14); }},
        {"text at point", [](Graphics& g) { g.textAt(0, 0, "10"); }},
    };
    for (const Case& c : cases) {
        Graphics graphics(c.candidates());
        graphics.initialise(c.driver, c.mode, " ");
        EXPECT_FALSE(graphics.initialised()) << c.what;
        EXPECT_FALSE(graphics.pollDismissed()) << c.what;
        for (const auto& [name, operation] : operations) {
            EXPECT_THROW(operation(graphics), GraphicsNotInitialized) << c.what << ": " << name;
        }
        // The frame can be read even when nothing opened, and it must still be black: an operation
        // that throws leaves no pixels behind.
        EXPECT_EQ(countNonBlack(graphics.frame()), 0) << c.what;
    }
    // The wrong driver and the wrong mode must be turned down without leaving the capturing
    // backend open.
    EXPECT_FALSE(log->open);
}

TEST_F(GraphicsTest, InitialisingAgainClearsToBlackWithColour15) {
    graphics_.setColour(3);
    graphics_.line(0, 0, 639, 479);
    graphics_.close();
    EXPECT_THROW(graphics_.line(0, 0, 1, 1), GraphicsNotInitialized);

    graphics_.initialise(9, 2, " ");
    EXPECT_EQ(countNonBlack(graphics_.frame()), 0);
    // A line of one point shows which colour is current: 15 again, although 3 was set before
    // closing.
    graphics_.line(5, 5, 5, 5);
    EXPECT_EQ(pixelsOf(graphics_.frame(), 15), (std::vector<Point>{{5, 5}}));
}

TEST_F(GraphicsTest, LinesIncludeBothEndsAndClipAtTheEdges) {
    struct Case {
        std::string what;
        std::int16_t x1, y1, x2, y2;
        std::vector<Point> drawn;
    };
    // Clipping drops pixels without moving the rest. The diagonal from (-2, -2) to (1, 1) has four
    // points and loses the first two. On the steep slope x is y/3 rounded: 0.33 gives 0 at y = 1,
    // and 0.67 gives 1 at y = 2.
    const std::vector<Case> cases = {
        {"one point", 7, 9, 7, 9, {{7, 9}}},
        {"a row, right to left", 12, 3, 9, 3, {{9, 3}, {10, 3}, {11, 3}, {12, 3}}},
        {"a row entering from the left", -30000, 0, 1, 0, {{0, 0}, {1, 0}}},
        {"a row leaving on the right", 637, 479, 700, 479, {{637, 479}, {638, 479}, {639, 479}}},
        {"a row below the screen", 0, 480, 639, 480, {}},
        {"a column through the bottom", 3, 477, 3, 480, {{3, 477}, {3, 478}, {3, 479}}},
        {"a diagonal from outside", -2, -2, 1, 1, {{0, 0}, {1, 1}}},
        {"a steep slope", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"off the screen entirely", -10, -10, -1, -5, {}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's line, with no close needed in between.
        graphics_.initialise(9, 2, " ");
        graphics_.line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(pixelsOf(graphics_.frame(), 15), c.drawn) << c.what;
        // Catches pixels drawn in a colour other than 15, which the list above would not show.
        EXPECT_EQ(countNonBlack(graphics_.frame()), static_cast<int>(c.drawn.size())) << c.what;
    }
}

TEST_F(GraphicsTest, PutPixelClipsAndKeepsTheCurrentColour) {
    graphics_.setColour(2);
    graphics_.putPixel(639, 479, 14);
    graphics_.putPixel(640, 0, 14);
    graphics_.putPixel(0, -1, 14);
    graphics_.putPixel(-1, 479, 14);
    // 27 is 11011 in binary; its low four bits, 1011, are 11.
    graphics_.putPixel(10, 10, 16 + 11);  // four bits of colour
    // Drawn after the pixels on purpose: it comes out in colour 2 only if putPixel left the
    // current colour alone.
    graphics_.line(0, 0, 0, 0);
    EXPECT_EQ(pixelsOf(graphics_.frame(), 14), (std::vector<Point>{{639, 479}}));
    EXPECT_EQ(pixelsOf(graphics_.frame(), 11), (std::vector<Point>{{10, 10}}));
    EXPECT_EQ(pixelsOf(graphics_.frame(), 2), (std::vector<Point>{{0, 0}}));
}

// The glyph of c as set pixels, with its top-left corner at (x, y).
std::vector<Point> glyphPixels(unsigned char c, int x, int y) {
    std::vector<Point> pixels;
    const Glyph& g = glyphOf(c);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // The highest bit is the leftmost column: 0x80 tests column 0 and 0x01 column 7.
            // Nothing is clipped here, so a caller near an edge has to filter the points.
            if (g[row] & (0x80 >> col)) {
                pixels.push_back({x + col, y + row});
            }
        }
    }
    return pixels;
}

TEST_F(GraphicsTest, TextPutsOneGlyphEveryEightPixelsAndCutsAtTheEdge) {
    graphics_.setColour(14);
    graphics_.textAt(100, 200, "42");
    std::vector<Point> expected;
    for (const Point& p : glyphPixels('4', 100, 200)) {
        expected.push_back(p);
    }
    for (const Point& p : glyphPixels('2', 108, 200)) {
        expected.push_back(p);
    }
    std::vector<Point> drawn = pixelsOf(graphics_.frame(), 14);
    // The same order as pixelsOf. Without sorting, the whole of '4' would precede '2', while the
    // scan meets both glyphs in each row.
    auto byPosition = [](const Point& a, const Point& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    };
    std::sort(expected.begin(), expected.end(), byPosition);
    EXPECT_EQ(drawn, expected);

    // Across the corner: only the part of the glyph on the screen, nothing
    // wrapped onto the other side.
    graphics_.initialise(9, 2, " ");
    // From (636, 476) only columns 636 to 639 and rows 476 to 479 fit, the top-left quarter of the
    // glyph. The text is in colour 15 because initialise has replaced the 14 set earlier.
    graphics_.textAt(636, 476, "8");
    std::vector<Point> cut;
    for (const Point& p : glyphPixels('8', 636, 476)) {
        if (Framebuffer::contains(p.x, p.y)) {
            cut.push_back(p);
        }
    }
    std::sort(cut.begin(), cut.end(), byPosition);
    // Two empty lists would compare equal, so the visible quarter must contain some pixels for the
    // check to mean anything.
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(pixelsOf(graphics_.frame(), 15), cut);
}

TEST(Font, EveryPrintableCharacterHasItsOwnGlyphAndOthersAreBlank) {
    for (unsigned char c = 33; c <= 126; ++c) {
        const Glyph& g = glyphOf(c);
        EXPECT_NE(g, Glyph{}) << "'" << c << "' draws nothing";
        // Comparing only with earlier characters covers each pair once. Space stays out of the
        // loop because its glyph is blank.
        for (unsigned char other = 33; other < c; ++other) {
            EXPECT_NE(g, glyphOf(other)) << "'" << c << "' looks like '" << other << "'";
        }
    }
    EXPECT_EQ(glyphOf(' '), Glyph{});
    EXPECT_EQ(glyphOf(0), Glyph{});
    EXPECT_EQ(glyphOf(127), Glyph{});
    EXPECT_EQ(glyphOf(200), Glyph{});
}

}  // namespace
}  // namespace kyvadlo
