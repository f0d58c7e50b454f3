/*
 * Builds an SVG document by appending to one string, shape by shape in the scene's order, so that
 * later shapes lie over earlier ones as in the cairo output. Each kind of shape has its writer,
 * and these share the helpers for strokes and series names. Numbers pass through compactNumber,
 * and texts from the scene through escaped.
 */
#include "render/SvgWriter.h"

#include "figure/FigureJson.h"

namespace kyvadlo {

namespace {

// Text as XML character data or an attribute's value.
std::string escaped(const std::string& text) {
    // One pass over the input, so the & of an entity just added is not escaped again: "a<b"
    // becomes "a&lt;b". Bytes of multi-byte UTF-8 characters match no case and are copied.
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Three points of a closed path give M x y L x y L x y Z, where Z draws the line back to the first
// point.
std::string pathData(const ScenePath& path) {
    std::string d;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        d += i == 0 ? "M" : " L";
        d += compactNumber(path.points[i].x);
        d += ' ';
        d += compactNumber(path.points[i].y);
    }
    if (path.closed) {
        d += " Z";
    }
    return d;
}

void strokeAttributes(std::string& out, const std::optional<Rgb8>& stroke, double width) {
    if (!stroke) {
        out += " stroke=\"none\"";
        return;
    }
    out +=
        " stroke=\"" + hexColour(*stroke) + "\" stroke-width=\"" + compactNumber(width, 3) + "\"";
}

void seriesAttribute(std::string& out, const std::string& series) {
    // A shape of no series gets no attribute, not an empty one.
    if (!series.empty()) {
        out += " data-series=\"" + escaped(series) + "\"";
    }
}

void writePath(std::string& out, const ScenePath& path) {
    out += "<path d=\"" + pathData(path) + "\"";
    // Written out even without a fill, because SVG fills a path black by default.
    out += path.fill ? " fill=\"" + hexColour(*path.fill) + "\"" : std::string(" fill=\"none\"");
    // Left out at 1, which is SVG's default.
    if (path.fill && path.fillOpacity < 1.0) {
        out += " fill-opacity=\"" + compactNumber(path.fillOpacity, 3) + "\"";
    }
    strokeAttributes(out, path.stroke, path.width);
    // Dashes, caps and joins matter only to a drawn line, so they depend on the stroke.
    if (path.stroke && !path.dashes.empty()) {
        out += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < path.dashes.size(); ++i) {
            out += (i == 0 ? "" : " ") + compactNumber(path.dashes[i], 3);
        }
        out += "\"";
    }
    if (path.stroke) {
        out += path.roundCaps ? " stroke-linecap=\"round\" stroke-linejoin=\"round\""
                              : " stroke-linecap=\"butt\" stroke-linejoin=\"round\"";
    }
    seriesAttribute(out, path.series);
    out += "/>\n";
}

void writeCircle(std::string& out, const SceneCircle& circle) {
    out += "<circle cx=\"" + compactNumber(circle.centre.x) + "\" cy=\"" +
           compactNumber(circle.centre.y) + "\" r=\"" + compactNumber(circle.radius) + "\"";
    out +=
        circle.fill ? " fill=\"" + hexColour(*circle.fill) + "\"" : std::string(" fill=\"none\"");
    strokeAttributes(out, circle.stroke, circle.width);
    seriesAttribute(out, circle.series);
    out += "/>\n";
}

void writeText(std::string& out, const SceneText& text) {
    const std::string x = compactNumber(text.at.x);
    const std::string y = compactNumber(text.at.y);
    out +=
        "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" + compactNumber(text.size, 3) + "\"";
    // Start is SVG's default anchor and needs no attribute.
    if (text.anchor != TextAnchor::start) {
        out +=
            text.anchor == TextAnchor::middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    }
    if (text.bold) {
        out += " font-weight=\"bold\"";
    }
    if (text.vertical) {
        // Turned about the text's own point, so the anchor holds along the rotated baseline,
        // reading upwards.
        out += " transform=\"rotate(-90 " + x + " " + y + ")\"";
    }
    // Black is the default fill of SVG text, so only other colours are written.
    if (text.colour.r != 0 || text.colour.g != 0 || text.colour.b != 0) {
        out += " fill=\"" + hexColour(text.colour) + "\"";
    }
    out += ">" + escaped(text.text) + "</text>\n";
}

}  // namespace

std::string writeSvg(const Scene& scene) {
    const std::string w = compactNumber(scene.width);
    const std::string h = compactNumber(scene.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox repeats the size without a unit, which makes one coordinate unit one point. The
    // generic sans-serif serves viewers that lack the scene's font.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
           "pt\" height=\"" + h + "pt\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"" +
           escaped(scene.fontFamily) + ", sans-serif\" role=\"img\">\n";
    // Placed before the shapes, as the document's first child, where SVG viewers look for its
    // title.
    if (!scene.title.empty()) {
        out += "<title>" + escaped(scene.title) + "</title>\n";
    }
    for (const SceneShape& shape : scene.shapes) {
        if (const auto* path = std::get_if<ScenePath>(&shape)) {
            writePath(out, *path);
        } else if (const auto* circle = std::get_if<SceneCircle>(&shape)) {
            writeCircle(out, *circle);
        } else if (const auto* text = std::get_if<SceneText>(&shape)) {
            writeText(out, *text);
        }
    }
    out += "</svg>\n";
    return out;
}

}  // namespace kyvadlo
