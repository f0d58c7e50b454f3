#pragma once

#include <string>

#include "figure/Figure.h"
#include "figure/Scene.h"

namespace kyvadlo {

// The two forms of a picture as JSON, for the page in the browser and for
// whoever wants the data behind a picture.

// The description: {"title", "caption", "x": axis, "panels": [{"y": axis,
// "height", "bands", "lines", "curves", "points", "marks"}]}, every number in
// the shortest text that reads back as the same double; a value that is not
// finite is null.
std::string figureToJson(const Figure& figure);

// The laid-out shapes: {"width", "height", "title", "font", "panels": [{"plot":
// [left, top, right, bottom], "x": scale, "y": scale}], "shapes": [...]}, each
// shape {"path": [x0, y0, x1, y1, ...], "closed", "stroke", "width", "dashes",
// "round", "fill", "opacity", "series"}, {"circle": [x, y, r], ...} or {"text",
// "at": [x, y], "size", "anchor", "bold", "vertical", "colour"}; colours as
// "#rrggbb", coordinates to a hundredth of a unit.
std::string sceneToJson(const Scene& scene);

// A coordinate as the scene's files write it: at most `decimals` decimals,
// without trailing zeros, "0" for a value that rounds to zero.
std::string compactNumber(double v, int decimals = 2);

// "#rrggbb".
std::string hexColour(Rgb8 colour);

}  // namespace kyvadlo
