#pragma once

#include <string>

#include "figure/Scene.h"

namespace kyvadlo {

// The scene as an SVG document of width x height points: its texts as
// <text> elements (searchable, selectable, read aloud, editable), its lines
// as <path> elements, each of a data series with its legend entry in
// data-series, coordinates to a hundredth of a unit.
std::string writeSvg(const Scene& scene);

}  // namespace kyvadlo
