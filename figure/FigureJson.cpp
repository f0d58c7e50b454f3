/*
 * Writes a picture description or a laid-out scene as one JSON text, built from left to right in a
 * single string. figureToJson and sceneToJson each make their own writer, pass it by reference
 * through the helpers for axes, panels, scales and shapes, and take the text out at the end. The
 * writer places the commas itself but does not check the structure, so a caller has to follow a
 * key with exactly one value and close what it opened. Coordinates of shapes are shortened by
 * compactNumber and put in as ready text, while the numbers of a description go in unrounded.
 */
#include "figure/FigureJson.h"

#include "figure/FigureNumbers.h"
#include "text/NumberText.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace kyvadlo {

namespace {

// A small writer of JSON text: members and elements separated as they come.
class JsonText {
public:
    // A bracket is itself a value of what surrounds it, so the comma comes first; the flag then
    // marks the new object or array as still empty. Key a, number 1, key b, open and close of an
    // array give "a":1,"b":[].
    void open(char bracket) {
        separate();
        text_ += bracket;
        first_ = true;
    }
    // The closed object or array was an element of the outer level, so what follows there needs a
    // comma, even after an empty [].
    void close(char bracket) {
        text_ += bracket;
        first_ = false;
    }
    // Setting the flag again keeps a comma from landing between the colon and the value. Writing
    // the value clears it, so the next key gets its comma.
    void key(const char* name) {
        separate();
        quoted(name);
        text_ += ':';
        first_ = true;
    }
    void string(const std::string& value) {
        separate();
        quoted(value);
    }
    void number(double v) {
        separate();
        // A null holds the place of the value, so that later elements of an array keep their
        // positions.
        if (!std::isfinite(v)) {
            text_ += "null";
            return;
        }
        text_ += shortestText(v);
    }
    // The text goes in without quotes or escapes, so it must already be valid JSON: null, true,
    // false or a number from compactNumber.
    void raw(const std::string& value) {
        separate();
        text_ += value;
    }
    void boolean(bool v) { raw(v ? "true" : "false"); }

    // Moves the text out, so this is the last call on a writer.
    std::string take() { return std::move(text_); }

private:
    void separate() {
        if (!first_) {
            text_ += ',';
        }
        first_ = false;
    }
    void quoted(const std::string& value) {
        text_ += '"';
        for (const char c : value) {
            // Where char is signed, the bytes of a UTF-8 character beyond ASCII are negative and
            // would pass for control characters below. As unsigned they reach the last branch and
            // are copied unchanged.
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += c;
            } else if (u < 0x20) {
                std::array<char, 8> escape{};
                std::snprintf(escape.data(), escape.size(), "\\u%04x", u);
                text_ += escape.data();
            } else {
                text_ += c;
            }
        }
        text_ += '"';
    }

    std::string text_;
    bool first_ = true;
};

// These names are part of the JSON format, so renaming one changes what a reader of it sees. The
// return after the switch serves a value outside the enumerators.
const char* inkName(Ink ink) {
    switch (ink) {
        case Ink::black:
            return "black";
        case Ink::grey:
            return "grey";
        case Ink::blue:
            return "blue";
        case Ink::orange:
            return "orange";
        case Ink::green:
            return "green";
        case Ink::vermilion:
            return "vermilion";
        case Ink::purple:
            return "purple";
        case Ink::sky:
            return "sky";
    }
    return "black";
}

const char* strokeName(Stroke stroke) {
    switch (stroke) {
        case Stroke::solid:
            return "solid";
        case Stroke::dashed:
            return "dashed";
        case Stroke::dotted:
            return "dotted";
    }
    return "solid";
}

const char* shapeName(MarkShape shape) {
    switch (shape) {
        case MarkShape::circle:
            return "circle";
        case MarkShape::square:
            return "square";
        case MarkShape::diamond:
            return "diamond";
        case MarkShape::cross:
            return "cross";
    }
    return "circle";
}

// Adds two members to the object the caller has open, so it belongs between that object's open and
// close.
void writeInk(JsonText& json, Ink ink) {
    json.key("ink");
    json.string(inkName(ink));
    json.key("colour");
    json.string(hexColour(inkColour(ink)));
}

void writeAxis(JsonText& json, const Axis& axis) {
    json.open('{');
    json.key("title");
    json.string(axis.title);
    json.key("low");
    // An absent end is written as null, not left out, so an axis has the same six members whatever
    // is set.
    axis.low ? json.number(*axis.low) : json.raw("null");
    json.key("high");
    axis.high ? json.number(*axis.high) : json.raw("null");
    json.key("fixed");
    json.boolean(axis.fixed);
    json.key("least_span");
    json.number(axis.leastSpan);
    json.key("least_step");
    json.number(axis.leastStep);
    json.close('}');
}

void writePoints(JsonText& json, const std::vector<DataPoint>& points) {
    json.key("points");
    json.open('[');
    // A point whose y is not finite stays in the list as [3,null], so the gap it makes in a curve
    // is not lost.
    for (const DataPoint& p : points) {
        json.open('[');
        json.number(p.x);
        json.number(p.y);
        json.close(']');
    }
    json.close(']');
}

void writeNumbers(JsonText& json, const char* name, const std::vector<double>& values) {
    json.key(name);
    json.open('[');
    for (const double v : values) {
        json.number(v);
    }
    json.close(']');
}

void writePanel(JsonText& json, const Panel& panel) {
    json.open('{');
    json.key("y");
    writeAxis(json, panel.y);
    json.key("height");
    json.number(panel.height);
    json.key("bands");
    json.open('[');
    for (const Band& b : panel.bands) {
        json.open('{');
        json.key("label");
        json.string(b.label);
        writeInk(json, b.ink);
        writeNumbers(json, "x", b.x);
        writeNumbers(json, "low", b.low);
        writeNumbers(json, "high", b.high);
        json.close('}');
    }
    json.close(']');
    json.key("lines");
    json.open('[');
    for (const ReferenceLine& l : panel.lines) {
        json.open('{');
        json.key("vertical");
        json.boolean(l.vertical);
        json.key("value");
        json.number(l.value);
        json.close('}');
    }
    json.close(']');
    json.key("curves");
    json.open('[');
    for (const Curve& c : panel.curves) {
        json.open('{');
        json.key("label");
        json.string(c.label);
        writeInk(json, c.ink);
        json.key("stroke");
        json.string(strokeName(c.stroke));
        writePoints(json, c.points);
        json.close('}');
    }
    json.close(']');
    // The key "points" stands on two levels: here for the list of series, and inside a curve or
    // series for its coordinates.
    json.key("points");
    json.open('[');
    for (const PointSeries& p : panel.points) {
        json.open('{');
        json.key("label");
        json.string(p.label);
        writeInk(json, p.ink);
        json.key("shape");
        json.string(shapeName(p.shape));
        writePoints(json, p.points);
        writeNumbers(json, "y_error", p.yError);
        json.close('}');
    }
    json.close(']');
    json.key("marks");
    json.open('[');
    for (const Mark& m : panel.marks) {
        json.open('{');
        json.key("at");
        json.open('[');
        json.number(m.at.x);
        json.number(m.at.y);
        json.close(']');
        writeInk(json, m.ink);
        json.key("shape");
        json.string(shapeName(m.shape));
        json.key("text");
        json.string(m.text);
        json.close('}');
    }
    json.close(']');
    json.close('}');
}

void writeScale(JsonText& json, const TickScale& scale) {
    json.open('{');
    json.key("low");
    json.number(scale.low);
    json.key("high");
    json.number(scale.high);
    json.key("step");
    json.number(scale.step);
    json.key("decimals");
    json.number(scale.decimals);
    json.close('}');
}

void writeColour(JsonText& json, const char* name, const std::optional<Rgb8>& colour) {
    json.key(name);
    colour ? json.string(hexColour(*colour)) : json.raw("null");
}

// The first key tells a reader the kind of shape. A kind added to the variant without a branch
// here would come out as an empty object.
void writeShape(JsonText& json, const SceneShape& shape) {
    json.open('{');
    if (const auto* path = std::get_if<ScenePath>(&shape)) {
        json.key("path");
        json.open('[');
        // The coordinates lie flat, so point k is at positions 2k and 2k + 1.
        for (const ScenePoint& p : path->points) {
            json.raw(compactNumber(p.x));
            json.raw(compactNumber(p.y));
        }
        json.close(']');
        json.key("closed");
        json.boolean(path->closed);
        writeColour(json, "stroke", path->stroke);
        json.key("width");
        json.raw(compactNumber(path->width, 3));
        json.key("dashes");
        json.open('[');
        for (const double d : path->dashes) {
            // The third decimal matters here: the dash of a dotted line is 0.001 text sizes, 0.004
            // at a text size of 4, and two decimals would make it 0.
            json.raw(compactNumber(d, 3));
        }
        json.close(']');
        json.key("round");
        json.boolean(path->roundCaps);
        writeColour(json, "fill", path->fill);
        json.key("opacity");
        json.number(path->fillOpacity);
        json.key("series");
        json.string(path->series);
    } else if (const auto* circle = std::get_if<SceneCircle>(&shape)) {
        json.key("circle");
        json.open('[');
        json.raw(compactNumber(circle->centre.x));
        json.raw(compactNumber(circle->centre.y));
        json.raw(compactNumber(circle->radius));
        json.close(']');
        writeColour(json, "stroke", circle->stroke);
        json.key("width");
        json.raw(compactNumber(circle->width, 3));
        writeColour(json, "fill", circle->fill);
        json.key("series");
        json.string(circle->series);
    } else if (const auto* text = std::get_if<SceneText>(&shape)) {
        json.key("text");
        json.string(text->text);
        json.key("at");
        json.open('[');
        json.raw(compactNumber(text->at.x));
        json.raw(compactNumber(text->at.y));
        json.close(']');
        json.key("size");
        json.raw(compactNumber(text->size, 3));
        json.key("anchor");
        json.string(text->anchor == TextAnchor::start    ? "start"
                    : text->anchor == TextAnchor::middle ? "middle"
                                                         : "end");
        json.key("bold");
        json.boolean(text->bold);
        json.key("vertical");
        json.boolean(text->vertical);
        json.key("colour");
        json.string(hexColour(text->colour));
    }
    json.close('}');
}

}  // namespace

std::string compactNumber(double v, int decimals) {
    // The result is put into the JSON as it is, so it has to be a number even for infinity or NaN.
    if (!std::isfinite(v)) {
        return "0";
    }
    std::string text = decimalsText(v, decimals);
    // Without a decimal point the zeros at the end count: 100 must not become 1. With one, 2.50
    // becomes 2.5, and 3.00 loses its zeros and then the point.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A small negative value such as -0.001 at two decimals arrives here as -0.
    return text == "-0" ? "0" : text;
}

// Two digits for each part keep the leading zeros: {0, 114, 178} gives #0072b2. Seven characters
// and the closing zero fit in the eight.
std::string hexColour(Rgb8 colour) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text.data();
}

std::string figureToJson(const Figure& figure) {
    JsonText json;
    json.open('{');
    json.key("title");
    json.string(figure.title);
    json.key("caption");
    json.string(figure.caption);
    json.key("x");
    writeAxis(json, figure.x);
    json.key("panels");
    json.open('[');
    for (const Panel& panel : figure.panels) {
        writePanel(json, panel);
    }
    json.close(']');
    json.close('}');
    return json.take();
}

// The shapes keep the order of the scene, since a later one is drawn over an earlier one. With a
// panel's plot box and its two scales, a reader can turn a position back into a value.
std::string sceneToJson(const Scene& scene) {
    JsonText json;
    json.open('{');
    json.key("width");
    json.number(scene.width);
    json.key("height");
    json.number(scene.height);
    json.key("title");
    json.string(scene.title);
    json.key("font");
    json.string(scene.fontFamily);
    json.key("panels");
    json.open('[');
    for (const ScenePanel& panel : scene.panels) {
        json.open('{');
        json.key("plot");
        json.open('[');
        json.number(panel.plot.left);
        json.number(panel.plot.top);
        json.number(panel.plot.right);
        json.number(panel.plot.bottom);
        json.close(']');
        json.key("x");
        writeScale(json, panel.x);
        json.key("y");
        writeScale(json, panel.y);
        json.close('}');
    }
    json.close(']');
    json.key("shapes");
    json.open('[');
    for (const SceneShape& shape : scene.shapes) {
        writeShape(json, shape);
    }
    json.close(']');
    json.close('}');
    return json.take();
}

}  // namespace kyvadlo
