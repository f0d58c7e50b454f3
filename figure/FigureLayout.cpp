/*
 * Turns a picture description into a flat list of paths, circles and texts at a given size,
 * together with the plot box and scales of each panel. layOutFigure works inwards: title and
 * legend take room from the top, caption and axis texts from the bottom, and the panels share the
 * rest. The heights come first, because they decide the y ticks, whose label widths decide the
 * left edge and so the x ticks. drawPanel then maps data to positions, clips it to the plot box
 * and appends the shapes. The order of appending is the order of drawing, so moving a step changes
 * what covers what. Lengths follow from one text size, and y grows downwards.
 */
#include "figure/FigureLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace kyvadlo {

namespace {

// Advance widths of the printable ASCII characters, space to tilde, in
// thousandths of an em, regular and bold.
constexpr std::array<std::uint16_t, 95> regularWidths{
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
constexpr std::array<std::uint16_t, 95> boldWidths{
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};

// The characters beyond ASCII that the pictures use, regular and bold.
struct OtherCharacter {
    // Compared with the decoded code point, not with the bytes of the text. A character that
    // pictures start to use needs a row here, or textWidth counts it as a full em.
    char32_t code;
    std::uint16_t regular;
    std::uint16_t bold;
};
constexpr std::array<OtherCharacter, 11> otherWidths{{
    {U'\u03b8', 612, 687},  // theta
    {U'\u03c6', 660, 782},  // phi
    {U'\u0394', 684, 774},  // Delta
    {U'\u00b0', 500, 500},  // degree
    {U'\u00b1', 838, 838},  // plus-minus
    {U'\u2212', 838, 838},  // minus
    {U'\u00b7', 318, 380},  // middle dot
    {U'\u00b2', 401, 438},  // superscript two
    {U'\u00d7', 838, 838},  // times
    {U'\u2013', 500, 500},  // en dash
    {U'\u00a0', 318, 348},  // no-break space
}};

// The proportions of the report look, in units of the picture's text size.
namespace look {
constexpr double margin = 0.7;
constexpr double titleSize = 1.15;
constexpr double legendSize = 0.9;
constexpr double captionSize = 0.8;
constexpr double markTextSize = 0.85;
constexpr double ascent = 0.93;  // of the font, in em
constexpr double lineGap = 1.3;  // between the baselines of two lines, in em
constexpr double tickLength = 0.35;
constexpr double tickLabelGap = 0.3;
constexpr double panelGap = 1.3;  // room for two tick labels half over the gap
constexpr double frameWidth = 0.06;
constexpr double gridWidth = 0.04;
constexpr double curveWidth = 0.11;
constexpr double markerRadius = 0.28;
constexpr double leastXLabelGap = 1.2;  // between two x tick labels
// In text sizes: a plot 200 units high at text size 16 has room for 200 / 28.8, so 6 intervals.
constexpr double leastYTickSpacing = 1.8;
// The upper bound for the y intervals, and the count from which xScaleFor starts its search.
constexpr int mostIntervals = 10;
constexpr double bandOpacity = 0.25;
}  // namespace look

constexpr Rgb8 black{0, 0, 0};
constexpr Rgb8 gridGrey{221, 221, 221};
constexpr Rgb8 lineGrey{110, 110, 110};
constexpr Rgb8 captionGrey{64, 64, 64};
constexpr Rgb8 white{255, 255, 255};

// Clipping and mapping keep to this many units around the picture, so that
// a point far out of view still gives finite coordinates.
constexpr double farOut = 1e6;

// Reads one UTF-8 character at i and moves i past it; i must be inside the text. The first byte
// tells how many bytes follow, and each of those adds six bits. For theta, 0xCE 0xB8, the first
// gives 0x0E and the second 0x38, together 0x3B8. A sequence cut off by the end of the text stops
// there, and since i moves by at least one byte, a loop over the text ends.
char32_t nextCharacter(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i++);
    int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    char32_t code = more == 0 ? first : first & (0x3F >> more);
    for (; more > 0 && i < text.size(); --more) {
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    return code;
}

// What the drawing helpers share: the description they read and the scene they append to. The
// figure is held by reference, so it has to outlive the layout.
struct Layout {
    const Figure& figure;
    Scene scene;
    double s;  // the text size

    // The y is the baseline of the text, not its top, so callers add the ascent when they place
    // text below something.
    void text(double x, double y, std::string t, double size, TextAnchor anchor,
              Rgb8 colour = black, bool bold = false, bool vertical = false) {
        scene.shapes.push_back(
            SceneText{{x, y}, std::move(t), size, anchor, bold, vertical, colour});
    }

    void line(std::vector<ScenePoint> points, Rgb8 colour, double width,
              std::vector<double> dashes = {}, std::string series = {}, bool roundCaps = false) {
        ScenePath path;
        path.points = std::move(points);
        path.stroke = colour;
        path.width = width;
        path.dashes = std::move(dashes);
        path.roundCaps = roundCaps;
        path.series = std::move(series);
        scene.shapes.push_back(std::move(path));
    }
};

// An infinite position becomes a finite one at the limit, so a caller that wants a gap there has
// to test the value before mapping it.
double clampFar(double v) {
    return std::clamp(v, -farOut, farOut);
}

// The segment a-b clipped to the box (Liang and Barsky); false when none of
// it is inside.
bool clipSegment(ScenePoint& a, ScenePoint& b, const SceneBox& box) {
    // Points of the segment are a + t (b - a), with t0 to t1 the part still inside. Each edge
    // demands p * t <= q: a negative p means the segment enters across that edge, a positive one
    // that it leaves. From (-5, 5) to (15, 5) in a box from 0 to 10, the left edge gives t0 = 0.25
    // and the right one t1 = 0.75, so (0, 5) to (10, 5) remains.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const std::array<std::pair<double, double>, 4> edges{{{-dx, a.x - box.left},
                                                          {dx, box.right - a.x},
                                                          {-dy, a.y - box.top},
                                                          {dy, box.bottom - a.y}}};
    for (const auto& [p, q] : edges) {
        // Parallel to this edge: the whole segment is on one side, and dividing by p is not
        // possible.
        if (p == 0.0) {
            if (q < 0.0) {
                return false;
            }
        } else if (const double r = q / p; p < 0.0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    // Both ends are computed from the old a before either is replaced. On a false return, a and b
    // are left as they were.
    const ScenePoint from{a.x + t0 * dx, a.y + t0 * dy};
    const ScenePoint to{a.x + t1 * dx, a.y + t1 * dy};
    a = from;
    b = to;
    return true;
}

// A line through `points` (not finite ones breaking it) cut to the pieces
// inside the box.
std::vector<std::vector<ScenePoint>> clipPolyline(const std::vector<ScenePoint>& points,
                                                  const SceneBox& box) {
    std::vector<std::vector<ScenePoint>> pieces;
    std::vector<ScenePoint> piece;
    // Ends the current piece. Fewer than two points make no line, so they are dropped.
    const auto flush = [&] {
        if (piece.size() >= 2) {
            pieces.push_back(piece);
        }
        piece.clear();
    };
    const auto finite = [](const ScenePoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    };
    if (points.size() == 1 && finite(points[0])) {
        // A single point is no line.
        return pieces;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A point that is not finite drops both segments that touch it, so the line stops before
        // it and starts anew after it.
        if (!finite(points[i - 1]) || !finite(points[i])) {
            flush();
            continue;
        }
        ScenePoint a = points[i - 1];
        ScenePoint b = points[i];
        if (!clipSegment(a, b, box)) {
            flush();
            continue;
        }
        const bool continues = !piece.empty() && piece.back().x == a.x && piece.back().y == a.y;
        if (!continues) {
            flush();
            piece.push_back(a);
        }
        piece.push_back(b);
        if (b.x != points[i].x || b.y != points[i].y) {
            flush();
        }
    }
    flush();
    return pieces;
}

// The polygon cut to the box, edge by edge (Sutherland and Hodgman).
std::vector<ScenePoint> clipPolygon(std::vector<ScenePoint> polygon, const SceneBox& box) {
    // Keeps the part of the outline on one side of one edge; the modulo closes the outline from
    // the last point to the first. Cutting (-10, 0), (10, 0), (10, 10) at x >= 0 gives (0, 0),
    // (10, 0), (10, 10), (0, 5). The result can be empty, and the next cut then has nothing to go
    // through.
    const auto cut = [&](auto inside, auto cross) {
        std::vector<ScenePoint> out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const ScenePoint& p = polygon[i];
            const ScenePoint& q = polygon[(i + 1) % polygon.size()];
            if (inside(p)) {
                out.push_back(p);
                if (!inside(q)) {
                    // Called where one end is inside and the other is not, so the two differ in
                    // the coordinate being cut and the division in the crossing is not by zero.
                    out.push_back(cross(p, q));
                }
            } else if (inside(q)) {
                out.push_back(cross(p, q));
            }
        }
        // Replaced after the loop, since p and q refer into the old outline. The next cut starts
        // from this result.
        polygon = std::move(out);
    };
    const auto atX = [](double x) {
        return [x](const ScenePoint& p, const ScenePoint& q) {
            return ScenePoint{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
        };
    };
    const auto atY = [](double y) {
        return [y](const ScenePoint& p, const ScenePoint& q) {
            return ScenePoint{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
        };
    };
    cut([&](const ScenePoint& p) { return p.x >= box.left; }, atX(box.left));
    cut([&](const ScenePoint& p) { return p.x <= box.right; }, atX(box.right));
    cut([&](const ScenePoint& p) { return p.y >= box.top; }, atY(box.top));
    cut([&](const ScenePoint& p) { return p.y <= box.bottom; }, atY(box.bottom));
    return polygon;
}

// Starts reversed, so the first finite value sets both ends and a range that took none counts as
// empty. Infinity and NaN are passed over, as one of them would spoil the whole axis.
struct Range {
    double low = INFINITY;
    double high = -INFINITY;
    void take(double v) {
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    bool empty() const { return !(low <= high); }
};

// The range an axis must show: its data, its fixed ends, its least span.
Range fitted(Range data, const Axis& axis) {
    // Returned before the least span is looked at, and with the ends put in order if they were
    // given the wrong way round. With just one end given, `fixed` has no effect and that end is
    // taken like a data value.
    if (axis.fixed && axis.low && axis.high) {
        return {std::min(*axis.low, *axis.high), std::max(*axis.low, *axis.high)};
    }
    if (axis.low) {
        data.take(*axis.low);
    }
    if (axis.high) {
        data.take(*axis.high);
    }
    if (data.empty()) {
        return {0.0, 1.0};
    }
    // Widened evenly about the middle: data from 2.0 to 2.1 with a least span of 1 gives 1.55 to
    // 2.55.
    if (data.high - data.low < axis.leastSpan) {
        const double middle = 0.5 * (data.low + data.high);
        data.low = middle - 0.5 * axis.leastSpan;
        data.high = middle + 0.5 * axis.leastSpan;
    }
    return data;
}

// Goes through every panel, since they share the horizontal axis. Horizontal reference lines have
// no x and are left out. A point with a finite x widens the range even if its y is not finite.
Range xRangeOf(const Figure& figure) {
    Range r;
    for (const Panel& panel : figure.panels) {
        for (const Curve& c : panel.curves) {
            for (const DataPoint& p : c.points) {
                r.take(p.x);
            }
        }
        for (const PointSeries& series : panel.points) {
            for (const DataPoint& p : series.points) {
                r.take(p.x);
            }
        }
        for (const Band& band : panel.bands) {
            for (const double x : band.x) {
                r.take(x);
            }
        }
        for (const Mark& m : panel.marks) {
            r.take(m.at.x);
        }
        for (const ReferenceLine& l : panel.lines) {
            if (l.vertical) {
                r.take(l.value);
            }
        }
    }
    return fitted(r, figure.x);
}

Range yRangeOf(const Panel& panel) {
    Range r;
    for (const Curve& c : panel.curves) {
        for (const DataPoint& p : c.points) {
            r.take(p.y);
        }
    }
    for (const PointSeries& series : panel.points) {
        for (std::size_t i = 0; i < series.points.size(); ++i) {
            // A series may have fewer errors than points; the missing ones count as zero. Both
            // ends of the bar go into the range, so that it is in view on a fitted axis.
            const double e = i < series.yError.size() ? std::fabs(series.yError[i]) : 0.0;
            r.take(series.points[i].y - e);
            r.take(series.points[i].y + e);
        }
    }
    for (const Band& band : panel.bands) {
        for (const double v : band.low) {
            r.take(v);
        }
        for (const double v : band.high) {
            r.take(v);
        }
    }
    for (const Mark& m : panel.marks) {
        r.take(m.at.y);
    }
    for (const ReferenceLine& l : panel.lines) {
        if (!l.vertical) {
            r.take(l.value);
        }
    }
    // A marker is drawn around its point: room for it above and below.
    if (!panel.points.empty() && !r.empty()) {
        // Four hundredths at each end: 0 to 10 becomes -0.4 to 10.4. This comes before the axis's
        // own ends are taken in, so those get no extra room.
        const double room = 0.04 * (r.high - r.low);
        r.low -= room;
        r.high += room;
    }
    return fitted(r, panel.y);
}

// Lengths of dash and gap in turn; an empty list means an unbroken line. The dotted dash has
// almost no length and becomes a visible dot through round caps, so callers ask for those with
// this stroke.
std::vector<double> dashesOf(Stroke stroke, double s) {
    switch (stroke) {
        case Stroke::dashed:
            return {0.55 * s, 0.3 * s};
        case Stroke::dotted:
            return {0.001 * s, 0.25 * s};
        case Stroke::solid:
            break;
    }
    return {};
}

// Lines of at most `width` units, broken at spaces.
std::vector<std::string> wrapped(const std::string& text, double width, double size) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t i = 0;
    while (i <= text.size()) {
        const std::size_t space = std::min(text.find(' ', i), text.size());
        const std::string word = text.substr(i, space - i);
        const std::string longer = current.empty() ? word : current + " " + word;
        // The first word of a line is taken whatever its width, so a word wider than the line
        // stands alone and uncut, and no empty line comes before it.
        if (!current.empty() && textWidth(longer) * size > width) {
            lines.push_back(current);
            current = word;
        } else {
            current = longer;
        }
        i = space + 1;
    }
    if (!current.empty()) {
        lines.push_back(current);
    }
    return lines;
}

// `stroke` matters for a line and `shape` for a marker; entries of another kind keep the defaults.
struct LegendEntry {
    std::string label;
    Ink ink;
    enum { line, marker, swatch } kind;
    Stroke stroke = Stroke::solid;
    MarkShape shape = MarkShape::circle;
};

// Entries with the same label are not merged, so a label meant to appear once has to be left empty
// in the other panels.
std::vector<LegendEntry> legendOf(const Figure& figure) {
    std::vector<LegendEntry> entries;
    for (const Panel& panel : figure.panels) {
        for (const Curve& c : panel.curves) {
            if (!c.label.empty()) {
                entries.push_back({c.label, c.ink, LegendEntry::line, c.stroke});
            }
        }
        for (const PointSeries& p : panel.points) {
            if (!p.label.empty()) {
                entries.push_back({p.label, p.ink, LegendEntry::marker, Stroke::solid, p.shape});
            }
        }
        for (const Band& b : panel.bands) {
            if (!b.label.empty()) {
                entries.push_back({b.label, b.ink, LegendEntry::swatch});
            }
        }
    }
    return entries;
}

// A filled marker gets a white outline, which sets it off from a line under it or a marker beside
// it. A cross has no area, so `filled` does not change it.
void drawMarker(Layout& layout, ScenePoint at, MarkShape shape, Rgb8 colour, double radius,
                bool filled, const std::string& series) {
    const double w = look::frameWidth * 1.3 * layout.s;
    if (shape == MarkShape::circle) {
        SceneCircle c{at, radius, colour, w, std::nullopt, series};
        if (filled) {
            c.fill = colour;
            c.stroke = white;
        }
        layout.scene.shapes.push_back(c);
        return;
    }
    if (shape == MarkShape::cross) {
        const double r = radius;
        layout.line({{at.x - r, at.y - r}, {at.x + r, at.y + r}}, colour, 2 * w, {}, series);
        layout.line({{at.x - r, at.y + r}, {at.x + r, at.y - r}}, colour, 2 * w, {}, series);
        return;
    }
    ScenePath path;
    // These factors give the shapes about the same area. In squares of the radius, the circle has
    // 3.14, the square 1.8 * 1.8 = 3.24 and the diamond 2 * 1.25 * 1.25 = 3.13.
    const double r = shape == MarkShape::diamond ? radius * 1.25 : radius * 0.9;
    if (shape == MarkShape::diamond) {
        path.points = {{at.x, at.y - r}, {at.x + r, at.y}, {at.x, at.y + r}, {at.x - r, at.y}};
    } else {
        path.points = {
            {at.x - r, at.y - r}, {at.x + r, at.y - r}, {at.x + r, at.y + r}, {at.x - r, at.y + r}};
    }
    path.closed = true;
    path.stroke = filled ? white : colour;
    path.width = w;
    if (filled) {
        path.fill = colour;
    }
    path.series = series;
    layout.scene.shapes.push_back(std::move(path));
}

// The legend in rows under the title; returns the height it took.
double drawLegend(Layout& layout, double top, double left, double right) {
    const double s = layout.s;
    const double size = look::legendSize * s;
    const double sample = 2.2 * s;
    const std::vector<LegendEntry> entries = legendOf(layout.figure);
    if (entries.empty()) {
        return 0.0;
    }
    double x = left;
    double baseline = top + look::ascent * size;
    for (const LegendEntry& e : entries) {
        const double width = sample + 0.4 * s + textWidth(e.label) * size;
        // An entry too wide for the row still stays in it when it is the first, since a new row
        // would give it no more room.
        if (x > left && x + width > right) {
            x = left;
            baseline += look::lineGap * size;
        }
        const Rgb8 colour = inkColour(e.ink);
        // About half the height of the letters above the baseline, so the sample stands level with
        // its label.
        const double middle = baseline - 0.33 * size;
        switch (e.kind) {
            case LegendEntry::line:
                layout.line({{x, middle}, {x + sample, middle}}, colour, look::curveWidth * s,
                            dashesOf(e.stroke, s), {}, e.stroke == Stroke::dotted);
                break;
            case LegendEntry::marker:
                drawMarker(layout, {x + sample / 2, middle}, e.shape, colour,
                           look::markerRadius * s, true, {});
                break;
            case LegendEntry::swatch: {
                ScenePath box;
                const double h = 0.45 * size;
                box.points = {{x, middle - h},
                              {x + sample, middle - h},
                              {x + sample, middle + h},
                              {x, middle + h}};
                box.closed = true;
                box.fill = colour;
                box.fillOpacity = look::bandOpacity;
                layout.scene.shapes.push_back(std::move(box));
                break;
            }
        }
        layout.text(x + sample + 0.4 * s, baseline, e.label, size, TextAnchor::start);
        x += width + 1.5 * s;
    }
    // One row gives 0.93 + 0.37 = 1.3 sizes, a full line, and a further row adds 1.3 more. The
    // next element can start right at top plus this height.
    return baseline - top + (look::lineGap - look::ascent) * size;
}

// In em, so callers multiply it by the text size.
double widestLabel(const TickScale& scale) {
    double widest = 0.0;
    for (const double v : scale.values()) {
        widest = std::max(widest, textWidth(tickLabel(v, scale.decimals)));
    }
    return widest;
}

// The finest x scale whose labels keep at least leastXLabelGap apart.
TickScale xScaleFor(const Range& range, double leastStep, double plotWidth, double s) {
    // Goes from many intervals to few and takes the first scale that fits. With labels of 1.27 em
    // at text size 10, a step needs 12.7 + 12 = 24.7 units: ten steps fit in 400 units, at 40
    // each, but not in 200. A single interval is the last resort and is not tested.
    for (int intervals = look::mostIntervals; intervals > 1; --intervals) {
        const TickScale scale = roundTicks(range.low, range.high, intervals, leastStep);
        // Rounded because the division of two doubles can land just beside the whole number; at
        // least one, so that the spacing is not divided by zero.
        const double count = std::round((scale.high - scale.low) / scale.step);
        const double spacing = plotWidth / std::max(1.0, count);
        if (spacing >= widestLabel(scale) * s + look::leastXLabelGap * s) {
            return scale;
        }
    }
    return roundTicks(range.low, range.high, 1, leastStep);
}

struct PlacedBox {
    double left, top, right, bottom;
    bool overlaps(const PlacedBox& o) const {
        // Boxes that just touch do not overlap.
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// Draws one panel from back to front: grid and ticks, bands, reference lines, curves, points,
// marks, and the frame on top. The scales and the box come ready in `frame`; data beyond the box
// is cut or left out here.
void drawPanel(Layout& layout, const Panel& panel, const ScenePanel& frame, bool lowest) {
    const double s = layout.s;
    const SceneBox& box = frame.plot;
    // From data to a position in the scene, held within finite limits so that the clipping can
    // calculate with it.
    const auto at = [&](double x, double y) {
        return ScenePoint{clampFar(frame.column(x)), clampFar(frame.row(y))};
    };

    // The grid and the ticks.
    for (const double v : frame.x.values()) {
        const double x = frame.column(v);
        layout.line({{x, box.top}, {x, box.bottom}}, gridGrey, look::gridWidth * s);
        layout.line({{x, box.bottom}, {x, box.bottom + look::tickLength * s}}, black,
                    look::frameWidth * s);
        // The panels share the x axis, so its labels stand under the last one; the tick strokes
        // are drawn in every panel.
        if (lowest) {
            layout.text(x, box.bottom + (look::tickLength + look::tickLabelGap + look::ascent) * s,
                        tickLabel(v, frame.x.decimals), s, TextAnchor::middle);
        }
    }
    for (const double v : frame.y.values()) {
        const double y = frame.row(v);
        layout.line({{box.left, y}, {box.right, y}}, gridGrey, look::gridWidth * s);
        layout.line({{box.left - look::tickLength * s, y}, {box.left, y}}, black,
                    look::frameWidth * s);
        // The baseline lies a little below the tick, which brings the middle of the digits level
        // with it.
        layout.text(box.left - (look::tickLength + look::tickLabelGap) * s, y + 0.35 * s,
                    tickLabel(v, frame.y.decimals), s, TextAnchor::end);
    }

    for (const Band& band : panel.bands) {
        std::vector<ScenePoint> polygon;
        // The shortest of the three lists counts, so none is read past its end.
        const std::size_t n = std::min({band.x.size(), band.low.size(), band.high.size()});
        // A sample that is not finite is left out of the outline.
        const auto finite = [&](std::size_t i) {
            return std::isfinite(band.x[i]) && std::isfinite(band.low[i]) &&
                   std::isfinite(band.high[i]);
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (finite(i)) {
                polygon.push_back(at(band.x[i], band.low[i]));
            }
        }
        // Back along the upper edge, so that the outline runs round the area without crossing
        // itself: low 0, 1, 2, then high 2, 1, 0. The test comes before the decrement takes
        // effect, which lets an unsigned index end at 0.
        for (std::size_t i = n; i-- > 0;) {
            if (finite(i)) {
                polygon.push_back(at(band.x[i], band.high[i]));
            }
        }
        polygon = clipPolygon(std::move(polygon), box);
        // Fewer than three points enclose no area, as when the band is wholly out of view.
        if (polygon.size() >= 3) {
            ScenePath path;
            path.points = std::move(polygon);
            path.closed = true;
            path.fill = inkColour(band.ink);
            path.fillOpacity = look::bandOpacity;
            path.series = band.label;
            layout.scene.shapes.push_back(std::move(path));
        }
    }

    for (const ReferenceLine& l : panel.lines) {
        std::vector<ScenePoint> ends =
            l.vertical ? std::vector<ScenePoint>{{frame.column(l.value), box.top},
                                                 {frame.column(l.value), box.bottom}}
                       : std::vector<ScenePoint>{{box.left, frame.row(l.value)},
                                                 {box.right, frame.row(l.value)}};
        // On a fixed axis the value can be out of range; the line is then dropped, not drawn at
        // the nearest edge.
        for (auto& piece : clipPolyline(ends, box)) {
            layout.line(std::move(piece), lineGrey, look::frameWidth * s);
        }
    }

    for (const Curve& c : panel.curves) {
        std::vector<ScenePoint> points;
        points.reserve(c.points.size());
        for (const DataPoint& p : c.points) {
            // NaN is put in by hand because `at` would turn an infinite value into a far but
            // finite point, and the curve would run to it where it should break.
            points.push_back(std::isfinite(p.x) && std::isfinite(p.y) ? at(p.x, p.y)
                                                                      : ScenePoint{NAN, NAN});
        }
        for (auto& piece : clipPolyline(points, box)) {
            // A curve cut into several pieces gives several paths. They carry the same label as
            // their series, so they can still be told to belong together.
            layout.line(std::move(piece), inkColour(c.ink), look::curveWidth * s,
                        dashesOf(c.stroke, s), c.label, c.stroke == Stroke::dotted);
        }
    }

    const auto inside = [&](const ScenePoint& p) {
        return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    };
    for (const PointSeries& series : panel.points) {
        const Rgb8 colour = inkColour(series.ink);
        for (std::size_t i = 0; i < series.points.size(); ++i) {
            const DataPoint& p = series.points[i];
            // No error or an error of zero draws no bar, as its caps would lie over the marker.
            if (i < series.yError.size() && series.yError[i] != 0.0) {
                const double e = std::fabs(series.yError[i]);
                const ScenePoint low = at(p.x, p.y - e);
                const ScenePoint high = at(p.x, p.y + e);
                const double cap = 0.25 * s;
                // The bar and its two caps are clipped one by one, so a cap beyond the plot
                // disappears while the bar runs on to the edge.
                for (auto piece :
                     {std::vector<ScenePoint>{low, high},
                      std::vector<ScenePoint>{{low.x - cap, low.y}, {low.x + cap, low.y}},
                      std::vector<ScenePoint>{{high.x - cap, high.y}, {high.x + cap, high.y}}}) {
                    for (auto& clipped : clipPolyline(piece, box)) {
                        layout.line(std::move(clipped), colour, look::frameWidth * s, {},
                                    series.label);
                    }
                }
            }
            const ScenePoint place = at(p.x, p.y);
            // A marker is drawn whole or not at all, so near the edge it may reach over the frame.
            // Its error bar, drawn before it, can be in view even when the point is not.
            if (inside(place)) {
                drawMarker(layout, place, series.shape, colour, look::markerRadius * s, true,
                           series.label);
            }
        }
    }

    // Each mark's text beside it, moved where it would cover another's, a
    // line of the data, or leave the plot.
    std::vector<std::pair<ScenePoint, ScenePoint>> lines;
    // The segments are mapped once, before the loop over the marks, as each mark tests its
    // candidate places against them. Segments with an end that is not finite are not drawn and so
    // do not count.
    for (const Curve& c : panel.curves) {
        for (std::size_t i = 1; i < c.points.size(); ++i) {
            const DataPoint& a = c.points[i - 1];
            const DataPoint& b = c.points[i];
            if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) &&
                std::isfinite(b.y)) {
                lines.emplace_back(at(a.x, a.y), at(b.x, b.y));
            }
        }
    }
    // The boxes of the texts placed so far. Marks are handled in order, so a later text gives way
    // to an earlier one.
    std::vector<PlacedBox> placed;
    const double size = look::markTextSize * s;
    for (const Mark& m : panel.marks) {
        const ScenePoint place = at(m.at.x, m.at.y);
        if (!inside(place)) {
            continue;
        }
        const Rgb8 colour = inkColour(m.ink);
        drawMarker(layout, place, m.shape, colour, 0.35 * s, false, {});
        if (m.text.empty()) {
            continue;
        }
        const double w = textWidth(m.text) * size;
        const double h = look::ascent * size;
        const double gap = 0.5 * s;
        struct Choice {
            double x;
            double baseline;
        };
        // Around the mark, the nearest first: above, level with it, below,
        // then a line further up and down; to its right, then to its left.
        std::vector<Choice> choices;
        const double line = look::lineGap * size;
        // Five heights with two sides each make ten places. In the second one, half the text
        // height below the mark puts the text level with it. Their order is the order of
        // preference.
        for (const double baseline : {place.y - gap, place.y + h / 2, place.y + gap + h,
                                      place.y - gap - line, place.y + gap + h + line}) {
            choices.push_back({place.x + gap, baseline});
            choices.push_back({place.x - gap - w, baseline});
        }
        const auto boxOf = [&](const Choice& c) {
            // From the ascent above the baseline to a quarter of the size below it, where letters
            // such as g reach down.
            return PlacedBox{c.x, c.baseline - h, c.x + w, c.baseline + 0.25 * size};
        };
        const auto within = [&](const PlacedBox& b) {
            return b.left >= box.left && b.right <= box.right && b.top >= box.top &&
                   b.bottom <= box.bottom;
        };
        const auto free = [&](const PlacedBox& b) {
            return std::none_of(placed.begin(), placed.end(),
                                [&](const PlacedBox& o) { return o.overlaps(b); });
        };
        const auto clear = [&](const PlacedBox& b) {
            const SceneBox area{b.left, b.top, b.right, b.bottom};
            return std::none_of(lines.begin(), lines.end(), [&](const auto& segment) {
                // Copies, because clipSegment writes the clipped ends back and the segments are
                // needed for the other places and marks.
                ScenePoint from = segment.first;
                ScenePoint to = segment.second;
                return clipSegment(from, to, area);
            });
        };
        // The first place in the plot that covers no other text and no
        // line; else one that covers no text; else one in the plot.
        std::optional<Choice> chosen;
        // Three passes over the same places, each asking for less, so a poor place is used only
        // when no better one exists anywhere around the mark. The three tests have different
        // lambda types, and std::function gives the list one type.
        for (const auto& wanted :
             {std::function<bool(const PlacedBox&)>(
                  [&](const PlacedBox& b) { return free(b) && clear(b); }),
              std::function<bool(const PlacedBox&)>(free),
              std::function<bool(const PlacedBox&)>([](const PlacedBox&) { return true; })}) {
            for (const Choice& c : choices) {
                if (within(boxOf(c)) && wanted(boxOf(c))) {
                    chosen = c;
                    break;
                }
            }
            if (chosen) {
                break;
            }
        }
        if (!chosen) {
            // No place lies within the plot, for example because the text is wider than the panel.
            // The text then goes above and to the right and may reach over the frame.
            chosen = choices[0];
        }
        placed.push_back(boxOf(*chosen));
        // A pale ground under the text, so that a line under it does not
        // cut through it.
        const PlacedBox& ground = placed.back();
        ScenePath halo;
        halo.points = {{ground.left - 0.1 * size, ground.top},
                       {ground.right + 0.1 * size, ground.top},
                       {ground.right + 0.1 * size, ground.bottom},
                       {ground.left - 0.1 * size, ground.bottom}};
        halo.closed = true;
        halo.fill = white;
        halo.fillOpacity = 0.75;
        // Added before the text, or it would pale the text itself. It is a tenth of the text size
        // wider than the text at either side.
        layout.scene.shapes.push_back(std::move(halo));
        layout.text(chosen->x, chosen->baseline, m.text, size, TextAnchor::start, colour);
    }

    // Drawn last, so that curves and bands cut at the edge end under the frame and not on top of
    // it.
    ScenePath frameLine;
    frameLine.points = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    frameLine.closed = true;
    frameLine.stroke = black;
    frameLine.width = look::frameWidth * s;
    layout.scene.shapes.push_back(std::move(frameLine));
}

}  // namespace

Rgb8 inkColour(Ink ink) {
    switch (ink) {
        case Ink::black:
            return {0, 0, 0};
        case Ink::grey:
            return {120, 120, 120};
        case Ink::blue:
            return {0, 114, 178};
        case Ink::orange:
            return {230, 159, 0};
        case Ink::green:
            return {0, 158, 115};
        case Ink::vermilion:
            return {213, 94, 0};
        case Ink::purple:
            return {204, 121, 167};
        case Ink::sky:
            return {86, 180, 233};
    }
    // Reached by a value outside the enumerators, which is drawn in black.
    return {0, 0, 0};
}

// The result is in em, to be multiplied by the text size: "10" is 636 + 636 thousandths, so 1.272,
// or 12.72 units at size 10. A character in neither table counts as a full em. Legend, wrapping,
// ticks and mark texts are placed by these widths, so they have to match the font that draws the
// text.
double textWidth(std::string_view utf8, bool bold) {
    const auto& ascii = bold ? boldWidths : regularWidths;
    double thousandths = 0.0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCharacter(utf8, i);
        if (c >= 32 && c < 127) {
            thousandths += ascii[c - 32];
            continue;
        }
        const auto* other = std::find_if(otherWidths.begin(), otherWidths.end(),
                                         [c](const OtherCharacter& w) { return w.code == c; });
        thousandths += other == otherWidths.end() ? 1000 : bold ? other->bold : other->regular;
    }
    return thousandths / 1000.0;
}

double ScenePanel::column(double v) const {
    return plot.left + (v - x.low) / (x.high - x.low) * (plot.right - plot.left);
}

double ScenePanel::row(double v) const {
    // Measured up from the bottom, since y grows downwards in the scene: with top 50, bottom 250
    // and a scale from 0 to 10, the value 2.5 lies at 200.
    return plot.bottom - (v - y.low) / (y.high - y.low) * (plot.bottom - plot.top);
}

// The inverse of column, as yAt is of row; a change to one of a pair has to be made in the other.
// The plot box must have a width.
double ScenePanel::xAt(double c) const {
    return x.low + (c - plot.left) / (plot.right - plot.left) * (x.high - x.low);
}

double ScenePanel::yAt(double r) const {
    return y.low + (plot.bottom - r) / (plot.bottom - plot.top) * (y.high - y.low);
}

Scene layOutFigure(const Figure& figure, double width, double height) {
    width = std::max(width, 100.0);
    height = std::max(height, 80.0);
    // The side with less room decides the text size: 800 by 500 gives 16 from both. At the
    // smallest size, 100 by 80, the division gives 2 and the lower limit lifts it to 4.
    Layout layout{figure, {}, std::clamp(std::min(width / 50.0, height / 31.25), 4.0, 400.0)};
    Scene& scene = layout.scene;
    scene.width = width;
    scene.height = height;
    scene.title = figure.title;
    scene.fontFamily = figureFont;
    const double s = layout.s;
    const double margin = look::margin * s;

    // The first shape, since it would cover whatever was added before it.
    ScenePath background;
    background.points = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    background.closed = true;
    background.fill = white;
    scene.shapes.push_back(std::move(background));

    // From the top: the title, the legend.
    double top = margin;
    if (!figure.title.empty()) {
        const double size = look::titleSize * s;
        layout.text(width / 2, top + look::ascent * size, figure.title, size, TextAnchor::middle,
                    black, true);
        top += look::lineGap * size;
    }
    // Half a tick label stands above the plot's top.
    top += drawLegend(layout, top, margin, width - margin) + 0.9 * s;

    // From the bottom: the caption, the title of the x axis, its labels.
    double bottom = height - margin;
    const double captionSize = look::captionSize * s;
    const std::vector<std::string> caption =
        figure.caption.empty() ? std::vector<std::string>{}
                               : wrapped(figure.caption, width - 2 * margin, captionSize);
    // From the last line to the first, because `bottom` moves up by a line each time.
    for (std::size_t i = caption.size(); i-- > 0;) {
        layout.text(margin, bottom - 0.25 * captionSize, caption[i], captionSize, TextAnchor::start,
                    captionGrey);
        bottom -= look::lineGap * captionSize;
    }
    if (!caption.empty()) {
        bottom -= 0.3 * s;
    }
    // Fixed now, while `bottom` is still at the title's line. The title itself is drawn at the
    // end, when the left and right edges are known.
    const double xTitleBaseline = bottom - 0.25 * s;
    if (!figure.x.title.empty()) {
        bottom -= look::lineGap * s;
    }
    // Room for the tick strokes and labels under the last panel, 0.35 + 0.3 + 1.3 = 1.95 text
    // sizes.
    bottom -= (look::tickLength + look::tickLabelGap + look::lineGap) * s;

    // The panels share what is left between them.
    const std::size_t n = figure.panels.size();
    const double gaps = n > 1 ? static_cast<double>(n - 1) * look::panelGap * s : 0.0;
    double weights = 0.0;
    for (const Panel& p : figure.panels) {
        // A height of zero or less still counts as 0.05, so the sum is positive whenever there is
        // a panel, and the panel keeps a strip.
        weights += std::max(p.height, 0.05);
    }
    const double free =
        std::max(bottom - top - gaps, 10.0 * static_cast<double>(std::max<std::size_t>(n, 1)));
    std::vector<TickScale> yScales;
    std::vector<std::pair<double, double>> rows;
    double widestY = 0.0;
    double y = top;
    for (const Panel& p : figure.panels) {
        // The share by weight: 300 free units with heights 2 and 1 give 200 and 100.
        const double h = free * std::max(p.height, 0.05) / weights;
        rows.emplace_back(y, y + h);
        y += h + look::panelGap * s;
        const Range r = yRangeOf(p);
        const int intervals =
            std::clamp(static_cast<int>(h / (look::leastYTickSpacing * s)), 1, look::mostIntervals);
        yScales.push_back(roundTicks(r.low, r.high, intervals, p.y.leastStep));
        // The widest label of all panels sets one left edge for them all, so that their plots line
        // up.
        widestY = std::max(widestY, widestLabel(yScales.back()));
    }
    const bool anyYTitle = std::any_of(figure.panels.begin(), figure.panels.end(),
                                       [](const Panel& p) { return !p.y.title.empty(); });
    const double yTitleBaseline = margin + look::ascent * s;
    const double left = margin + (anyYTitle ? look::lineGap * s : 0.0) + widestY * s +
                        (look::tickLength + look::tickLabelGap) * s;
    const Range xRange = xRangeOf(figure);
    double right = width - margin - 1.0 * s;
    TickScale xScale = xScaleFor(xRange, figure.x.leastStep, right - left, s);
    const double lastLabel = textWidth(tickLabel(xScale.high, xScale.decimals)) * s / 2;
    // Half of the last label stands out to the right of the plot. Beyond one text size it would
    // enter the margin: "1000" is 2.544 em wide, so the edge moves in by 0.272 text sizes. The
    // narrower plot may need fewer ticks, so the scale is chosen again.
    if (width - margin - lastLabel < right) {
        right = width - margin - lastLabel;
        xScale = xScaleFor(xRange, figure.x.leastStep, right - left, s);
    }

    for (std::size_t i = 0; i < n; ++i) {
        const ScenePanel frame{{left, rows[i].first, right, rows[i].second}, xScale, yScales[i]};
        // The frame is kept in the scene as well, so that a position in the picture can be turned
        // back into data later.
        scene.panels.push_back(frame);
        drawPanel(layout, figure.panels[i], frame, i + 1 == n);
        if (const std::string& title = figure.panels[i].y.title; !title.empty()) {
            // Smaller where the panel is too low for it.
            const double room = rows[i].second - rows[i].first;
            // The title runs along the panel's height: 10 em in a panel 100 units high gets size
            // 10, even if the text size is 16.
            const double size = std::min(s, room / std::max(textWidth(title), 1.0));
            layout.text(yTitleBaseline, (rows[i].first + rows[i].second) / 2, title, size,
                        TextAnchor::middle, black, false, true);
        }
    }
    if (!figure.x.title.empty()) {
        layout.text((left + right) / 2, xTitleBaseline, figure.x.title, s, TextAnchor::middle);
    }
    // A member of a local object would be copied by a plain return; the move hands over the shapes
    // instead.
    return std::move(layout.scene);
}

}  // namespace kyvadlo
