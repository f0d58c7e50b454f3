// The two JSON forms of a picture, which the page draws from.

#include "figure/FigureJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "figure/FigureLayout.h"

namespace kyvadlo {
namespace {

// Builds one small figure with awkward contents and checks the JSON made from it by two routes:
// figureToJson describes the figure directly, while layOutFigure first places it as a scene that
// sceneToJson then writes. Both tests search for exact fragments instead of parsing, so key order,
// spacing and number format are all held fixed. The last test covers short numbers and hex colours
// by themselves.
Figure small() {
    Figure f;
    f.title = "say \"hi\"\\\n";
    f.x.title = "t [s]";
    Panel p;
    p.curves = {
        {"with drag", Ink::vermilion, Stroke::dashed, {{0, 0.1}, {1, NAN}, {2, 1e-300}, {3, 1}}}};
    p.marks = {{{1, 2}, Ink::black, MarkShape::circle, "\u03c6 = 56.5\u00b0"}};
    f.panels = {p};
    return f;
}

TEST(FigureJson, TheDescriptionKeepsEveryValueAndEscapesItsTexts) {
    const std::string json = figureToJson(small());
    EXPECT_NE(json.find(R"("title":"say \"hi\"\\\u000a")"), std::string::npos) << json;
    // JSON has no NaN, so the gap in the curve has to arrive as null.
    EXPECT_NE(json.find(R"("points":[[0,0.1],[1,null],[2,1e-300],[3,1]])"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("ink":"vermilion","colour":"#d55e00","stroke":"dashed")"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"text\":\"\u03c6 = 56.5\u00b0\""), std::string::npos) << json;
    EXPECT_NE(
        json.find(
            R"("x":{"title":"t [s]","low":null,"high":null,"fixed":false,"least_span":0,"least_step":0})"),
        std::string::npos)
        << json;
}

TEST(FigureJson, TheSceneHasEveryShapeAndThePanelsScales) {
    const Scene scene = layOutFigure(small(), 400, 250);
    const std::string json = sceneToJson(scene);
    EXPECT_EQ(json.rfind(R"({"width":400,"height":250,"title":)", 0), 0u) << json.substr(0, 80);
    EXPECT_NE(json.find(R"("font":"DejaVu Sans")"), std::string::npos);
    EXPECT_NE(json.find(R"("series":"with drag")"), std::string::npos);
    EXPECT_NE(json.find("\"text\":\"\u03c6 = 56.5\u00b0\""), std::string::npos);
    EXPECT_NE(json.find(R"("panels":[{"plot":[)"), std::string::npos);
    std::size_t shapes = 0;
    // Counting works because each shape object opens with its kind as the first key; quotes inside
    // a text are escaped and cannot match.
    for (std::size_t at = json.find("{\"path\""); at != std::string::npos;
         at = json.find("{\"path\"", at + 1)) {
        ++shapes;
    }
    for (std::size_t at = json.find("{\"text\""); at != std::string::npos;
         at = json.find("{\"text\"", at + 1)) {
        ++shapes;
    }
    for (std::size_t at = json.find("{\"circle\""); at != std::string::npos;
         at = json.find("{\"circle\"", at + 1)) {
        ++shapes;
    }
    EXPECT_EQ(shapes, scene.shapes.size());
}

TEST(CompactNumber, RoundsToItsDecimalsWithoutTrailingZeros) {
    const struct {
        double v;
        int decimals;
        const char* text;
    } cases[] = {{12.5, 2, "12.5"},  {12.0, 2, "12"},         {-0.001, 2, "0"},
                 {0.005, 2, "0.01"}, {-3.14159, 3, "-3.142"}, {1e6, 2, "1000000"},
                 {NAN, 2, "0"},      {0.125, 2, "0.12"}};
    // 0.125 is an exact tie and goes to the even digit, 0.12, while the double nearest 0.005 lies
    // just above it and gives 0.01.
    for (const auto& c : cases) {
        EXPECT_EQ(compactNumber(c.v, c.decimals), c.text) << c.v;
    }
    EXPECT_EQ(hexColour({0, 114, 178}), "#0072b2");
}

}  // namespace
}  // namespace kyvadlo
