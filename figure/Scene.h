#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "figure/Figure.h"
#include "figure/Ticks.h"

namespace kyvadlo {

// A figure laid out at one size: the shapes to draw, in order, in the
// units of the size (pixels for a PNG, points for a PDF or an SVG), the
// origin top left and y growing downwards. Every renderer draws exactly
// these, so that the files and the page look the same.

struct ScenePoint {
    double x;
    double y;
};

// A line through points, or with `closed` a polygon; stroked, filled or
// both.
struct ScenePath {
    std::vector<ScenePoint> points;
    bool closed = false;
    std::optional<Rgb8> stroke;
    double width = 1.0;
    std::vector<double> dashes;  // lengths on, off, on, ...; empty: solid
    bool roundCaps = false;      // round ends and joins (dotted lines need them)
    std::optional<Rgb8> fill;
    double fillOpacity = 1.0;
    std::string series;  // the legend entry of the data it draws; empty for the frame
};

struct SceneCircle {
    ScenePoint centre;
    double radius;
    std::optional<Rgb8> stroke;
    double width = 1.0;
    std::optional<Rgb8> fill;
    std::string series;
};

enum class TextAnchor { start, middle, end };

// One line of text whose baseline starts, is centred or ends at `at`;
// `vertical` turns it a quarter anticlockwise about `at`.
struct SceneText {
    ScenePoint at;
    std::string text;  // UTF-8
    double size;       // the font's size (its em)
    TextAnchor anchor = TextAnchor::start;
    bool bold = false;
    bool vertical = false;
    Rgb8 colour{0, 0, 0};
};

using SceneShape = std::variant<ScenePath, SceneCircle, SceneText>;

// Where a panel's data went: its plot area and the scales on it, so that a
// value maps to a place (for the tests, and for pointing into the picture).
struct SceneBox {
    double left;
    double top;
    double right;
    double bottom;
};

struct ScenePanel {
    SceneBox plot;
    TickScale x;
    TickScale y;

    double column(double x) const;
    double row(double y) const;
    double xAt(double column) const;
    double yAt(double row) const;
};

struct Scene {
    double width = 0.0;
    double height = 0.0;
    std::string title;       // for the document's own title
    std::string fontFamily;  // the font the widths were measured in
    std::vector<SceneShape> shapes;
    std::vector<ScenePanel> panels;
};

}  // namespace kyvadlo
