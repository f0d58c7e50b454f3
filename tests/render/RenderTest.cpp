// The report pictures drawn: the SVG read back as XML, the PNG's pixels and
// the PDF rendered to pixels, each against the model and the layout.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "figure/FigureLayout.h"
#include "physics/PhysicalConstants.h"
#include "physics/Swing.h"
#include "plots/SwingFigure.h"
#include "render/CairoRenderer.h"
#include "render/SvgWriter.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

namespace fs = std::filesystem;

// Checks the report figure by laying it out as a scene, writing that scene as SVG, PNG or PDF, and
// reading the result back. The SVG goes through an XML parser, and its path points are mapped back
// to time and angle. The bitmaps are searched for ink where the layout puts each model value. The
// reference angles come from a fresh integration for each query, so they do not depend on the
// points the figure was drawn from. The PDF is turned into pixels by an outside tool and then
// compared with the PNG of the same scene.
double thetaAt(const SwingModel& model, double t) {
    SwingIntegration swing(model);
    swing.advanceTo(t);
    return swing.at(t).theta * degreesPerRadian;
}

// The figure is built on the first call and then shared by the tests that lay it out, each at its
// own size; it is const, so no test can change it for another.
const Figure& typicalSwing() {
    static const Figure figure =
        swingFigure(typicalParameters, typicalSpeed, std::nullopt, Language::english);
    return figure;
}

// --- SVG ---------------------------------------------------------------

struct SvgElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string content;
};

// Collects only the direct children of the root, in document order, so anything nested in a group
// would show up merely as text inside its parent's content. If the XML does not parse, the list is
// empty and rootName keeps what the caller had; the callers start with an empty string, so their
// check for "svg" then fails first.
std::vector<SvgElement> parseSvg(const std::string& svg, std::string& rootName) {
    xmlDocPtr doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "picture.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR);
    std::vector<SvgElement> elements;
    if (doc == nullptr) {
        return elements;
    }
    xmlNodePtr root = xmlDocGetRootElement(doc);
    rootName = reinterpret_cast<const char*>(root->name);
    for (xmlNodePtr n = root->children; n != nullptr; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) {
            continue;
        }
        SvgElement e;
        e.name = reinterpret_cast<const char*>(n->name);
        for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next) {
            // The last argument has entities replaced by their text. The returned string belongs
            // to the caller, so it is copied into the map before xmlFree; it can be null, which is
            // stored as an empty value.
            xmlChar* value = xmlNodeListGetString(doc, a->children, 1);
            e.attributes[reinterpret_cast<const char*>(a->name)] =
                value != nullptr ? reinterpret_cast<const char*>(value) : "";
            xmlFree(value);
        }
        // The content comes back with its escapes resolved, so "&lt;" in the file compares as "<".
        xmlChar* content = xmlNodeGetContent(n);
        e.content = content != nullptr ? reinterpret_cast<const char*>(content) : "";
        xmlFree(content);
        elements.push_back(std::move(e));
    }
    xmlFreeDoc(doc);
    return elements;
}

// Reads a path of whitespace-separated "Mx y" and "Lx y" pairs: "M1 2 L3 4 Z" gives (1, 2) and (3,
// 4). Curve commands are not understood, and reading ends at the first Z.
std::vector<ScenePoint> pathPoints(const std::string& d) {
    std::vector<ScenePoint> points;
    std::istringstream in(d);
    std::string command;
    while (in >> command) {
        if (command == "Z") {
            break;
        }
        ScenePoint p{};
        // "M12.5" or "L12.5": the number follows its letter.
        p.x = std::strtod(command.c_str() + 1, nullptr);
        in >> p.y;
        points.push_back(p);
    }
    return points;
}

TEST(SvgPicture, IsXmlWithItsTextsAsTextAndItsCurvesOnTheModel) {
    const Scene scene = layOutFigure(typicalSwing(), 460, 288);
    const std::string svg = writeSvg(scene);
    std::string root;
    const std::vector<SvgElement> elements = parseSvg(svg, root);
    ASSERT_EQ(root, "svg") << svg.substr(0, 300);
    ASSERT_FALSE(elements.empty());

    std::multiset<std::string> texts;
    for (const SvgElement& e : elements) {
        if (e.name == "text") {
            texts.insert(e.content);
        }
    }
    for (const char* expected :
         {"The swing after the impact, without and with air drag", "t [s]", "\u03b8 [\u00b0]",
          "\u0394\u03b8 [\u00b0]", "56.611\u00b0", "56.514\u00b0", "without air drag",
          "with air drag", "0.3", "\u22120.05", "50"}) {
        // Exactly one match is wanted: zero means a text is missing or was not written as text,
        // and two means that it was drawn twice.
        EXPECT_EQ(texts.count(expected), 1u) << expected;
    }

    const SwingModels models = swingModels(typicalParameters, typicalSpeed);
    const ScenePanel& panel = scene.panels.at(0);
    int checked = 0;
    for (const SvgElement& e : elements) {
        // Grid lines, frames and other paths carry no series name or a different one, so only the
        // two swing curves get past these checks.
        if (e.name != "path" || !e.attributes.count("data-series")) {
            continue;
        }
        const std::string& series = e.attributes.at("data-series");
        const bool with = series == "with air drag";
        if (!with && series != "without air drag") {
            continue;
        }
        // The dashes tell the two curves apart without colour, so the curve with drag must have
        // them and the other must not.
        EXPECT_EQ(e.attributes.count("stroke-dasharray"), with ? 1u : 0u) << series;
        const std::vector<ScenePoint> points = pathPoints(e.attributes.at("d"));
        ASSERT_GT(points.size(), 1000u);
        // A hundredth of a unit of rounding, in degrees.
        const double tolerance =
            0.006 * (panel.y.high - panel.y.low) / (panel.plot.bottom - panel.plot.top);
        // Every 101st point is enough, as each query integrates the swing again from the start.
        // More than 1000 points give at least ten samples a curve, at 0, 101 and so on up to 909,
        // hence the 20 expected below for the two curves together.
        for (std::size_t i = 0; i < points.size(); i += 101) {
            // The layout's own scales are run backwards here, from picture units to seconds and
            // degrees, so the comparison is made in the model's units.
            const double t = panel.xAt(points[i].x);
            const double theta = panel.yAt(points[i].y);
            const double model = thetaAt(with ? models.withDrag : models.withoutDrag, t);
            // The slope turns the time's rounding into an angle's too.
            EXPECT_NEAR(theta, model,
                        tolerance + 0.006 * 120 / (panel.plot.right - panel.plot.left))
                << series << " at t = " << t;
            ++checked;
        }
    }
    // Without this count the test would pass if no path carried the expected series names.
    EXPECT_GE(checked, 20);
}

TEST(SvgPicture, EscapesItsTextsAndStatesItsSizeInPoints) {
    Scene scene;
    scene.width = 300;
    scene.height = 200;
    scene.title = "a < b & \"c\"";
    scene.fontFamily = figureFont;
    // The text has a markup character on each side, and its position (10, 20) must return as the
    // centre of the rotation, so that the text turns about its own anchor.
    scene.shapes.push_back(
        SceneText{{10, 20}, "x < 1 & y > 2", 9, TextAnchor::end, true, true, {}});
    const std::string svg = writeSvg(scene);
    std::string root;
    const std::vector<SvgElement> elements = parseSvg(svg, root);
    ASSERT_EQ(root, "svg") << svg;
    // The scene's title comes first as an element of its own, followed by the one text.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].content, "a < b & \"c\"");
    EXPECT_EQ(elements[1].content, "x < 1 & y > 2");
    EXPECT_EQ(elements[1].attributes.at("text-anchor"), "end");
    EXPECT_EQ(elements[1].attributes.at("transform"), "rotate(-90 10 20)");
    // parseSvg does not return the root's attributes, so the size is looked for in the raw text.
    // The viewBox repeats the same numbers without a unit, which makes one drawing unit one point.
    EXPECT_NE(svg.find("width=\"300pt\" height=\"200pt\" viewBox=\"0 0 300 200\""),
              std::string::npos);
}

// --- PNG and PDF -------------------------------------------------------

struct Rgb24 {
    int r, g, b;
};

// Rows run from the top without padding, three bytes to a pixel. In a picture 1600 wide, pixel (2,
// 1) starts at byte (1600 + 2) * 3 = 4806. at() does not check its range, so callers must keep x
// and y inside the picture.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    Rgb24 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Uses libpng's simplified reading: the version must be set before the header is read, and the
// output format must be chosen before the buffer is sized and filled. Bytes that are not a
// readable PNG, including none at all, give nullopt.
std::optional<Pixels> decodePng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    Pixels p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the layout that Pixels::at counts on.
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
        return std::nullopt;
    }
    return p;
}

// Runs from 0 for equal colours to 765 between black and white; a difference of 10 in each channel
// gives 30.
int distance(Rgb24 a, Rgb8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Whether a pixel within `radius` of (x, y) has about the colour.
bool near(const Pixels& p, double x, double y, Rgb8 colour, int radius = 3) {
    // The default radius of 3 searches a square of 7 x 7 pixels, which allows for rounding and for
    // the width of a line.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            // The bounds are tested before at() is called, so a point near or beyond the edge
            // merely has fewer pixels to match. The limit of 90 still accepts ink that is slightly
            // blended with its surroundings.
            if (px >= 0 && py >= 0 && px < p.width && py < p.height &&
                distance(p.at(px, py), colour) < 90) {
                return true;
            }
        }
    }
    return false;
}

// The curves of the model found in the picture where the layout put them.
void expectCurvesOnTheModel(const Pixels& pixels, const Scene& scene) {
    const SwingModels models = swingModels(typicalParameters, typicalSpeed);
    const ScenePanel& swing = scene.panels.at(0);
    const ScenePanel& difference = scene.panels.at(1);
    // Nineteen times from 0.029 s to 0.551 s, which leave out both ends of the 0.58 s span.
    for (int i = 1; i < 20; ++i) {
        const double t = 0.58 * i / 20;
        const double without = thetaAt(models.withoutDrag, t);
        const double with = thetaAt(models.withDrag, t);
        // The dashed curve lies over the solid one; between its dashes the
        // solid shows.
        EXPECT_TRUE(near(pixels, swing.column(t), swing.row(without), inkColour(Ink::blue)) ||
                    near(pixels, swing.column(t), swing.row(with), inkColour(Ink::vermilion)))
            << "the swing at t = " << t;
        // The order matters: the lower panel shows the angle with drag minus the one without, and
        // the opposite sign would look for the curve on the wrong side of zero.
        EXPECT_TRUE(near(pixels, difference.column(t), difference.row(with - without),
                         inkColour(Ink::black)))
            << "difference at t = " << t;
    }
}

TEST(PngPicture, IsAntiAliasedOnWhiteWithTheCurvesOnTheModel) {
    const Scene scene = layOutFigure(typicalSwing(), 1600, 1000);
    const std::optional<Pixels> pixels = decodePng(renderPng(scene));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 1600);
    EXPECT_EQ(pixels->height, 1000);
    // The four corners must be pure white, so a missing background or a drawing that runs to the
    // edge is noticed.
    for (const auto& [x, y] : {std::pair{0, 0}, {1599, 0}, {0, 999}, {1599, 999}}) {
        EXPECT_EQ(distance(pixels->at(x, y), {255, 255, 255}), 0);
    }
    expectCurvesOnTheModel(*pixels, scene);
    // Edges blend into the white: far more shades than the inks.
    std::set<int> shades;
    for (std::size_t i = 0; i < pixels->rgb.size(); i += 3) {
        // Packs the three channels into one integer, so that each distinct colour counts once.
        shades.insert(pixels->rgb[i] << 16 | pixels->rgb[i + 1] << 8 | pixels->rgb[i + 2]);
    }
    EXPECT_GT(shades.size(), 200u);
    // The plot's inside away from every line stays white.
    const ScenePanel& swing = scene.panels.at(0);
    EXPECT_EQ(
        distance(pixels->at(static_cast<int>(swing.column(0.25)), static_cast<int>(swing.row(5.0))),
                 {255, 255, 255}),
        0);
}

TEST(PngPicture, TheFontsWidthsAreTheOnesTheLayoutCounts) {
    for (const char* text : {"0123456789", "t [s]", "\u03b8 [\u00b0] \u2212 \u0394\u03c6",
                             "The swing after the impact, without and with air drag",
                             "ms\u00a0=\u00a00.01\u00a0kg, vs = 300 m/s"}) {
        for (const bool bold : {false, true}) {
            // The layout places texts by textWidth without asking the renderer, so the two must
            // agree or labels would drift or overlap. The tolerance grows with the bytes of the
            // text, not its letters: "0123456789" is allowed 0.02, and a letter of two bytes in
            // UTF-8 counts twice.
            EXPECT_NEAR(measuredTextWidth(figureFont, text, bold), textWidth(text, bold),
                        0.002 * static_cast<double>(std::string(text).size()))
                << text << (bold ? " (bold)" : "");
        }
    }
}

class PdfPicture : public testing::ScratchFolderTest {};

TEST_F(PdfPicture, RendersToThePngsPixels) {
    // The path is fixed when the tests are built; an empty one skips the test instead of failing
    // it.
    const std::string pdftoppm = KYVADLO_PDFTOPPM;
    if (pdftoppm.empty()) {
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }
    const Scene scene = layOutFigure(typicalSwing(), 800, 500);
    const std::string pdf = renderPdf(scene);
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    {
        // The inner scope closes the stream, so the whole file is on disk before the tool opens
        // it.
        std::ofstream out(folder_ / "swing.pdf", std::ios::binary);
        out << pdf;
    }
    // At 72 dots an inch a point is a pixel.
    const std::string command = pdftoppm + " -r 72 -png -singlefile '" +
                                (folder_ / "swing.pdf").string() + "' '" +
                                (folder_ / "page").string() + "'";
    // With -singlefile the tool adds no page number, so its output is page.png, the name read
    // next.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(folder_ / "page.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<Pixels> page = decodePng(bytes);
    const std::optional<Pixels> png = decodePng(renderPng(scene));
    ASSERT_TRUE(page && png);
    // The loops below take their bounds from one picture and index both, so the sizes must match
    // first.
    ASSERT_EQ(page->width, png->width);
    ASSERT_EQ(page->height, png->height);
    expectCurvesOnTheModel(*page, scene);
    // The same picture: the two rasterisers differ only in how they blend
    // an edge and hint a glyph, so blocks of 8 x 8 pixels agree on average;
    // a line or a text out of place by a few pixels differs by far more.
    constexpr int block = 8;
    double total = 0.0;
    double worst = 0.0;
    int blocks = 0;
    // Only whole blocks count: 800 x 500 pixels give 100 columns and 62 rows, and the last four
    // pixel rows are left out.
    for (int by = 0; by + block <= png->height; by += block) {
        for (int bx = 0; bx + block <= png->width; bx += block) {
            double d = 0.0;
            for (int y = by; y < by + block; ++y) {
                for (int x = bx; x < bx + block; ++x) {
                    const Rgb24 a = page->at(x, y);
                    const Rgb24 b = png->at(x, y);
                    // The differences keep their signs, so an edge that is darker in one pixel and
                    // lighter in the next cancels out within its block.
                    d += (a.r - b.r) + (a.g - b.g) + (a.b - b.b);
                }
            }
            // Divides by the block's 192 channel values: a sum of -384 becomes 2 levels out of
            // 255.
            d = std::fabs(d) / (block * block * 3);
            total += d;
            worst = std::max(worst, d);
            ++blocks;
        }
    }
    // The mean catches a slight change over the whole page, the worst block a single misplaced
    // item that the mean would hide.
    EXPECT_LT(total / blocks, 2.5);
    EXPECT_LT(worst, 48.0);
}

}  // namespace
}  // namespace kyvadlo
