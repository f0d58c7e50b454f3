// The layout of a figure: where its texts go (never over each other, never
// off the picture), its data clipped to the plots, its scales, its sizes.

#include "figure/FigureLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kyvadlo {
namespace {

// Two panels as the swing's picture has them: two curves and their
// difference, marks close together, a legend, a long caption.
Figure twoPanels() {
    Figure f;
    f.title = "A swing, without and with air drag";
    f.caption =
        "ms = 0.01 kg, mk = 1 kg, r = 0.05 m, l = 1 m, vs = 300 m/s, and a caption long "
        "enough to need a second line in the smaller pictures";
    f.x.title = "t [s]";
    // Only the low end is given; the high end has to come from the data, which run to t = 8.
    f.x.low = 0.0;
    Panel top;
    top.y.title = "\u03b8 [\u00b0]";
    Curve a{"without drag", Ink::blue, Stroke::solid, {}};
    Curve b{"with drag", Ink::vermilion, Stroke::dashed, {}};
    Panel bottom;
    bottom.height = 0.45;
    // Longer than the low panel at the smaller sizes.
    bottom.y.title = "\u0394\u03b8, with drag \u2212 without [\u00b0]";
    Curve d{"difference", Ink::black, Stroke::solid, {}};
    // This gives 401 points, 0.02 apart in t. None is NaN, so each curve can be drawn as one
    // unbroken path.
    for (int i = 0; i <= 400; ++i) {
        const double t = 8.0 * i / 400;
        a.points.push_back({t, 56.6 * std::sin(2.9 * t)});
        b.points.push_back({t, 56.5 * std::exp(-0.01 * t) * std::sin(2.91 * t)});
        // The difference reads the points just added to a and b, so it must come after both.
        d.points.push_back({t, b.points.back().y - a.points.back().y});
    }
    // The curves are copied here, so their points must be filled in before this line. The order
    // matters too: a later test takes "with drag" as curve 1 of panel 0.
    top.curves = {a, b};
    // The two marks share t = 0.54 and differ by only 0.097 on an axis that spans more than 113,
    // so they fall almost on one spot and their texts must be moved apart.
    top.marks = {{{0.54, 56.611}, Ink::blue, MarkShape::cross, "56.611\u00b0"},
                 {{0.54, 56.514}, Ink::vermilion, MarkShape::cross, "56.514\u00b0"}};
    top.lines = {{false, 0.0}};
    bottom.curves = {d};
    f.panels = {top, bottom};
    return f;
}

struct TextBox {
    double left, top, right, bottom;
    std::string text;
};

// The room a text takes by the font's widths: ascent above the baseline,
// descent below, turned for a vertical text.
TextBox boxOf(const SceneText& t) {
    // textWidth answers for a font of size 1, so the size scales it: "10" at size 20 is 1.272 * 20
    // = 25.44 wide.
    const double w = textWidth(t.text, t.bold) * t.size;
    // The offset from the anchor to where the text begins, along its reading direction: 0, half
    // the width back, or the whole width back.
    const double start = t.anchor == TextAnchor::start    ? 0.0
                         : t.anchor == TextAnchor::middle ? -w / 2
                                                          : -w;
    // A vertical text reads upwards, so its offset is taken from y and its ascent points left.
    // With w = 40, anchored by the middle at y = 100, start is -20 and the box runs from 100 + 20
    // - 40 = 80 down to 120.
    if (t.vertical) {
        return {t.at.x - 0.93 * t.size, t.at.y - start - w, t.at.x + 0.24 * t.size, t.at.y - start,
                t.text};
    }
    return {t.at.x + start, t.at.y - 0.93 * t.size, t.at.x + start + w, t.at.y + 0.24 * t.size,
            t.text};
}

std::vector<TextBox> textsOf(const Scene& scene) {
    std::vector<TextBox> boxes;
    for (const SceneShape& s : scene.shapes) {
        if (const auto* t = std::get_if<SceneText>(&s)) {
            boxes.push_back(boxOf(*t));
        }
    }
    return boxes;
}

// Common sizes, a tall one and two extreme strips. No side is below 100, because the layout raises
// smaller requests to that (a width of 10 becomes 100) and the bounds checked against these
// numbers would then be wrong.
const struct {
    double width, height;
} sizes[] = {{1600, 1000}, {460, 288}, {640, 480},  {300, 200}, {4000, 2500},
             {1000, 1600}, {100, 100}, {6400, 100}, {100, 6400}};

TEST(FigureLayout, TextsNeitherCoverEachOtherNorLeaveThePicture) {
    const Figure figure = twoPanels();
    for (const auto& size : sizes) {
        const Scene scene = layOutFigure(figure, size.width, size.height);
        const std::vector<TextBox> boxes = textsOf(scene);
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        // Guards against an empty pass: with few or no texts the loops below would find nothing to
        // object to.
        ASSERT_GT(boxes.size(), 15u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const TextBox& a = boxes[i];
            EXPECT_GE(a.left, 0.0) << a.text;
            EXPECT_GE(a.top, 0.0) << a.text;
            EXPECT_LE(a.right, size.width) << a.text;
            EXPECT_LE(a.bottom, size.height) << a.text;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const TextBox& b = boxes[j];
                // The comparisons are strict, so boxes that merely share an edge do not count as
                // overlapping.
                const bool overlap =
                    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_FALSE(overlap) << "'" << a.text << "' and '" << b.text << "'";
            }
        }
    }
}

TEST(FigureLayout, TheSameFigureLargerIsTheSamePictureScaled) {
    const Figure figure = twoPanels();
    const Scene small = layOutFigure(figure, 800, 500);
    const Scene large = layOutFigure(figure, 1600, 1000);
    // Shapes are compared by index, so both layouts must give the same number in the same order.
    // The std::get calls below throw if the kinds at one index differ.
    ASSERT_EQ(small.shapes.size(), large.shapes.size());
    for (std::size_t i = 0; i < small.shapes.size(); ++i) {
        if (const auto* t = std::get_if<SceneText>(&small.shapes[i])) {
            const auto& u = std::get<SceneText>(large.shapes[i]);
            EXPECT_EQ(t->text, u.text);
            EXPECT_NEAR(2 * t->at.x, u.at.x, 1e-6);
            EXPECT_NEAR(2 * t->size, u.size, 1e-9);
        }
        if (const auto* p = std::get_if<ScenePath>(&small.shapes[i])) {
            const auto& q = std::get<ScenePath>(large.shapes[i]);
            // This has to stop the test on a mismatch, since the loop indexes both lists with the
            // same k.
            ASSERT_EQ(p->points.size(), q.points.size());
            for (std::size_t k = 0; k < p->points.size(); ++k) {
                EXPECT_NEAR(2 * p->points[k].y, q.points[k].y, 1e-6);
            }
        }
    }
}

// The scene's paths that draw a series' data, with their panel.
std::vector<std::pair<const ScenePath*, const ScenePanel*>> seriesPaths(const Scene& scene,
                                                                        const std::string& name) {
    // The pointers lead into the caller's scene, which must outlive the result and stay unchanged
    // while it is used.
    std::vector<std::pair<const ScenePath*, const ScenePanel*>> found;
    for (const SceneShape& s : scene.shapes) {
        const auto* p = std::get_if<ScenePath>(&s);
        if (p == nullptr || p->series != name) {
            continue;
        }
        for (const ScenePanel& panel : scene.panels) {
            // The first point decides the panel, so a path must not be empty. Height alone is
            // enough because the panels are stacked, and the small slack admits a piece that
            // begins exactly on the frame after being cut. A path that starts outside every plot's
            // height is left out.
            const ScenePoint& first = p->points.front();
            if (first.y >= panel.plot.top - 1e-9 && first.y <= panel.plot.bottom + 1e-9) {
                found.emplace_back(p, &panel);
                break;
            }
        }
    }
    return found;
}

TEST(FigureLayout, ACurvePutsItsDataAtTheirPlacesWithinThePlot) {
    const Figure figure = twoPanels();
    const Scene scene = layOutFigure(figure, 1600, 1000);
    ASSERT_EQ(scene.panels.size(), 2u);
    const auto paths = seriesPaths(scene, "with drag");
    ASSERT_EQ(paths.size(), 1u);
    const auto& [path, panel] = paths[0];
    const Curve& curve = figure.panels[0].curves[1];
    // One drawn point for each datum, which lets the loop below compare the two lists by index.
    ASSERT_EQ(path->points.size(), curve.points.size());
    for (std::size_t i = 0; i < curve.points.size(); i += 50) {
        // xAt and yAt turn picture coordinates back into data values, so this checks the placing
        // by the scale the panel itself reports, at every 50th point.
        EXPECT_NEAR(panel->xAt(path->points[i].x), curve.points[i].x, 1e-9);
        EXPECT_NEAR(panel->yAt(path->points[i].y), curve.points[i].y, 1e-9);
    }
    // Both panels share the horizontal scale; each vertical one covers its data.
    EXPECT_EQ(scene.panels[0].x.low, scene.panels[1].x.low);
    EXPECT_EQ(scene.panels[0].x.high, scene.panels[1].x.high);
    EXPECT_EQ(scene.panels[0].x.low, 0.0);
    EXPECT_GE(scene.panels[0].x.high, 8.0);
    EXPECT_LE(scene.panels[0].y.low, -56.6);
    EXPECT_GE(scene.panels[0].y.high, 56.6);
    // Picture y grows downwards, so the first panel ends above where the second begins.
    EXPECT_LT(scene.panels[0].plot.bottom, scene.panels[1].plot.top);
}

TEST(FigureLayout, DataBeyondAFixedRangeIsCutAtTheFrameAndAGapBreaksTheLine) {
    Figure f;
    f.x.low = 0.0;
    f.x.high = 10.0;
    Panel p;
    p.y.low = -1.0;
    p.y.high = 1.0;
    // Without this the value 3 in the curve could widen the range, and nothing would be cut.
    p.y.fixed = true;
    Curve c{"steep", Ink::blue, Stroke::solid, {}};
    // Up through the top of the plot, a gap, then a piece inside.
    c.points = {{0, 0}, {2, 0.5}, {4, 3}, {6, 0.5}, {6.5, NAN}, {7, 0}, {8, 0.5}};
    p.curves = {c};
    f.panels = {p};
    // Ticks may widen a range; these ends are round already.
    const Scene scene = layOutFigure(f, 800, 500);
    const ScenePanel& panel = scene.panels.at(0);
    ASSERT_DOUBLE_EQ(panel.y.high, 1.0);
    const auto paths = seriesPaths(scene, "steep");
    // The pieces are x = 0 to the exit at the top, the re-entry to x = 6 where the NaN at 6.5 ends
    // the line, and 7 to 8.
    ASSERT_EQ(paths.size(), 3u);
    for (const auto& [path, _] : paths) {
        for (const ScenePoint& q : path->points) {
            EXPECT_GE(q.y, panel.plot.top - 1e-9);
            EXPECT_LE(q.y, panel.plot.bottom + 1e-9);
        }
    }
    // The first piece ends on the frame where 0.5 + 2.5 (x - 2)/2 reaches 1,
    // the second starts there on the way down.
    EXPECT_NEAR(paths[0].first->points.back().y, panel.plot.top, 1e-9);
    EXPECT_NEAR(panel.xAt(paths[0].first->points.back().x), 2.4, 1e-9);
    // From 3 at x = 4 the line falls 1.25 for each unit of x, so it is back at 1 after 2 / 1.25 =
    // 1.6, at x = 5.6.
    EXPECT_NEAR(panel.xAt(paths[1].first->points.front().x), 5.6, 1e-9);
    EXPECT_NEAR(panel.xAt(paths[2].first->points.front().x), 7.0, 1e-9);
}

TEST(FigureLayout, BandsAndPointsStayInThePlotAndTheLegendNamesEachSeries) {
    Figure f;
    f.x.title = "measurement";
    Panel p;
    p.y.title = "vs [m/s]";
    // The band runs from 0.5 to 5.5, well past the last point at 3, so either the axis must reach
    // that far or the band must be cut at the plot's sides.
    p.bands = {{"mean \u00b1 u", Ink::sky, {0.5, 5.5}, {290, 290}, {310, 310}}};
    p.points = {
        {"speeds", Ink::blue, MarkShape::circle, {{1, 295}, {2, 305}, {3, 400}}, {3, 3, 3}}};
    p.y.high = 320;
    p.y.low = 280;
    p.y.fixed = true;
    f.panels = {p};
    const Scene scene = layOutFigure(f, 800, 500);
    const ScenePanel& panel = scene.panels.at(0);
    int circles = 0;
    std::vector<std::string> texts;
    for (const SceneShape& s : scene.shapes) {
        if (const auto* c = std::get_if<SceneCircle>(&s); c != nullptr && c->series == "speeds") {
            ++circles;
            EXPECT_LE(c->centre.y, panel.plot.bottom);
            EXPECT_GE(c->centre.y, panel.plot.top);
        }
        if (const auto* b = std::get_if<ScenePath>(&s);
            b != nullptr && b->series == "mean \u00b1 u") {
            // The band must be a filled area. The check has to look at the series name, as axes
            // and frames are not bound to have a fill.
            ASSERT_TRUE(b->fill.has_value());
            for (const ScenePoint& q : b->points) {
                EXPECT_GE(q.x, panel.plot.left - 1e-9);
                EXPECT_LE(q.x, panel.plot.right + 1e-9);
            }
        }
        if (const auto* t = std::get_if<SceneText>(&s)) {
            texts.push_back(t->text);
        }
    }
    // The point at 400 is out of the fixed range: two shown.
    EXPECT_EQ(circles, 2);
    // The texts are compared whole, so a name that was shortened or split over lines would count
    // as missing.
    for (const char* name : {"speeds", "mean \u00b1 u", "vs [m/s]", "measurement"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
    }
}

TEST(FigureLayout, AnEmptyOrDegenerateFigureStillLaysOut) {
    Figure nothing;
    const Scene empty = layOutFigure(nothing, 10, 10);
    // A request of 10 is raised to the least width of 100.
    EXPECT_EQ(empty.width, 100.0);
    EXPECT_TRUE(empty.panels.empty());
    Figure flat;
    Panel p;
    // Two equal points leave both ranges with no length. Vertically the least span of 2 around 5
    // asks for at least 4 to 6; horizontally no span is given, and the axis must still open to
    // both sides of 1.
    p.curves = {{"", Ink::black, Stroke::solid, {{1, 5}, {1, 5}}}};
    p.y.leastSpan = 2.0;
    flat.panels = {p};
    const Scene scene = layOutFigure(flat, 400, 300);
    ASSERT_EQ(scene.panels.size(), 1u);
    EXPECT_LE(scene.panels[0].y.low, 4.0);
    EXPECT_GE(scene.panels[0].y.high, 6.0);
    EXPECT_LT(scene.panels[0].x.low, 1.0);
    EXPECT_GT(scene.panels[0].x.high, 1.0);
}

TEST(FigureLayout, AMarksTextKeepsOffTheLinesWhereThereIsRoomNearIt) {
    Figure f;
    Panel p;
    Curve rising{"rising", Ink::blue, Stroke::solid, {}};
    for (int i = 0; i <= 100; ++i) {
        // The line y = x passes through both marks, so a text placed carelessly beside either one
        // would lie on it.
        rising.points.push_back({i / 10.0, i / 10.0});
    }
    p.curves = {rising};
    // The first place, above and to the right, lies across the line; above
    // and to the left is free.
    p.marks = {{{5, 5}, Ink::blue, MarkShape::cross, "at 5.000"},
               {{2, 2}, Ink::vermilion, MarkShape::circle, "once again"}};
    f.panels = {p};
    const Scene scene = layOutFigure(f, 800, 500);
    std::vector<std::pair<ScenePoint, ScenePoint>> segments;
    for (const SceneShape& shape : scene.shapes) {
        // Only paths that belong to a series count as lines to avoid; frames and ticks carry no
        // series name here.
        if (const auto* path = std::get_if<ScenePath>(&shape); path && !path->series.empty()) {
            for (std::size_t i = 1; i < path->points.size(); ++i) {
                segments.emplace_back(path->points[i - 1], path->points[i]);
            }
        }
    }
    int checked = 0;
    for (const SceneShape& shape : scene.shapes) {
        const auto* t = std::get_if<SceneText>(&shape);
        const bool mark = t != nullptr && (t->text.find("5.000") != std::string::npos ||
                                           t->text.find("again") != std::string::npos);
        if (!mark) {
            continue;
        }
        ++checked;
        const TextBox b = boxOf(*t);
        EXPECT_EQ(t->anchor, TextAnchor::start);
        // column turns a data x into a picture x. The whole text must end left of its own mark, at
        // 5 or at 2.
        EXPECT_LT(b.right, scene.panels[0].column(t->text == "at 5.000" ? 5 : 2));
        for (const auto& [a, c] : segments) {
            // Sampled along the segment: none of it inside the text.
            for (int k = 0; k <= 20; ++k) {
                // Each segment is tested at 21 places, ends included. The segments cover only a
                // hundredth of the data's range, so the samples lie close together.
                const double x = a.x + (c.x - a.x) * k / 20;
                const double y = a.y + (c.y - a.y) * k / 20;
                EXPECT_FALSE(x > b.left && x < b.right && y > b.top && y < b.bottom) << t->text;
            }
        }
    }
    // Both texts must have been found, or the checks above would have passed without looking at
    // anything.
    EXPECT_EQ(checked, 2);
}

TEST(FigureLayout, ExtremeDataStillGivesFiniteShapes) {
    Figure f;
    Panel p;
    // Each end is a finite double, but the span of 3.4e308 is not, so a plain high - low would
    // overflow to infinity. 5e-324 is the smallest positive double.
    p.curves = {{"huge",
                 Ink::blue,
                 Stroke::dashed,
                 {{0, -1.7e308}, {1, 1.7e308}, {2, NAN}, {INFINITY, 1}, {3, 5e-324}}}};
    p.points = {
        {"points", Ink::green, MarkShape::diamond, {{1, 1e300}, {2, -1e300}}, {INFINITY, NAN}}};
    p.bands = {{"band", Ink::grey, {0, 1, 2}, {-1e308, NAN, 0}, {1e308, 1, INFINITY}}};
    p.marks = {{{1e308, -1e308}, Ink::black, MarkShape::cross, "far"}};
    // The panel appears twice so that the horizontal scale shared between panels meets these
    // values as well.
    f.panels = {p, p};
    for (const auto& size : sizes) {
        const Scene scene = layOutFigure(f, size.width, size.height);
        const auto finite = [](const ScenePoint& q) {
            return std::isfinite(q.x) && std::isfinite(q.y);
        };
        for (const SceneShape& shape : scene.shapes) {
            if (const auto* path = std::get_if<ScenePath>(&shape)) {
                for (const ScenePoint& q : path->points) {
                    ASSERT_TRUE(finite(q)) << path->series;
                }
            } else if (const auto* c = std::get_if<SceneCircle>(&shape)) {
                ASSERT_TRUE(finite(c->centre));
            } else {
                // A shape that is neither path nor circle must be a text; std::get throws for
                // anything else.
                ASSERT_TRUE(finite(std::get<SceneText>(shape).at));
            }
        }
    }
}

TEST(TextWidth, CountsEachCharacterByTheFontAndUnknownOnesAsWide) {
    EXPECT_DOUBLE_EQ(textWidth("0"), 0.636);
    EXPECT_DOUBLE_EQ(textWidth("10"), 1.272);
    // The minus sign takes three bytes in UTF-8 but must count as one character, not three.
    EXPECT_DOUBLE_EQ(textWidth("\u2212"), 0.838);
    EXPECT_GT(textWidth("W", true), textWidth("W"));
    // A character without a width of its own counts as a full 1.0, so the room kept for it is more
    // likely too wide than too narrow.
    EXPECT_DOUBLE_EQ(textWidth("\u4e2d"), 1.0);
    EXPECT_DOUBLE_EQ(textWidth(""), 0.0);
}

}  // namespace
}  // namespace kyvadlo
