#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kyvadlo {

// A picture for a report, described once: what it shows, in the units of its
// data, and nothing of how it is drawn. The layout (figure/FigureLayout.h)
// turns it into shapes at a size; the PNG, PDF and SVG files and the page in
// the browser all draw those same shapes.

// The inks of the report look: each keeps apart from the others for readers
// of every kind of colour vision, and in black and white the curves keep
// apart by their strokes as well.
enum class Ink : std::uint8_t {
    black,
    grey,
    blue,
    orange,
    green,
    vermilion,
    purple,
    sky,
};

struct Rgb8 {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

Rgb8 inkColour(Ink ink);

enum class Stroke : std::uint8_t {
    solid,
    dashed,  // a pendulum with drag, in every picture
    dotted,
};

enum class MarkShape : std::uint8_t {
    circle,
    square,
    diamond,
    cross,
};

struct DataPoint {
    double x;  // in the unit of the horizontal axis
    double y;  // in the unit of the panel's vertical axis
};

// A line through points in order; a gap where a value is not finite.
struct Curve {
    std::string label;  // its legend entry; empty: none
    Ink ink = Ink::black;
    Stroke stroke = Stroke::solid;
    std::vector<DataPoint> points;
};

// Single points, each with an optional error bar of +- yError.
struct PointSeries {
    std::string label;
    Ink ink = Ink::black;
    MarkShape shape = MarkShape::circle;
    std::vector<DataPoint> points;
    std::vector<double> yError;  // empty, or one half-width per point
};

// A filled area from `low` to `high` over the same x, e.g. +- an
// uncertainty around a mean.
struct Band {
    std::string label;
    Ink ink = Ink::grey;
    std::vector<double> x;
    std::vector<double> low;
    std::vector<double> high;
};

// One point called out: a shape and, beside it, its text (a value, "over
// the top").
struct Mark {
    DataPoint at;
    Ink ink = Ink::black;
    MarkShape shape = MarkShape::cross;
    std::string text;
};

// A straight line across the whole panel at one value, e.g. zero.
struct ReferenceLine {
    bool vertical = false;  // at an x, else at a y
    double value = 0.0;
};

struct Axis {
    std::string title;  // with its unit, e.g. "t [s]"
    // A range that must be in view; the axis is fitted to the data around
    // it and widened to round ticks.
    std::optional<double> low;
    std::optional<double> high;
    // With both ends given: exactly that range (widened only to round
    // ticks), the data beyond it cut at the frame.
    bool fixed = false;
    // A fitted range of at least this width, so that a difference far
    // below the data's precision does not fill the panel with its noise.
    double leastSpan = 0.0;
    // No tick step finer than this, e.g. 1 for numbered measurements.
    double leastStep = 0.0;
};

// One plot area. The panels of a figure stand one above the other and share
// the horizontal axis.
struct Panel {
    Axis y;
    std::vector<Band> bands;  // drawn first, under everything
    std::vector<ReferenceLine> lines;
    std::vector<Curve> curves;
    std::vector<PointSeries> points;
    std::vector<Mark> marks;
    double height = 1.0;  // relative to the other panels
};

struct Figure {
    std::string title;
    std::string caption;  // under the picture: the parameters
    Axis x;
    std::vector<Panel> panels;  // top to bottom
};

}  // namespace kyvadlo
