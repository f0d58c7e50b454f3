#pragma once

#include <string_view>

#include "figure/Figure.h"
#include "figure/Scene.h"

namespace kyvadlo {

// The font every picture is laid out and drawn in.
inline constexpr const char* figureFont = "DejaVu Sans";

// The width of one line of text in that font, in the font's size (em);
// characters beyond its table count as wide ones, so that the estimate errs
// towards more room.
double textWidth(std::string_view utf8, bool bold = false);

// The figure laid out at width x height (at least 100 x 80): the title,
// the legend, the panels one above the other with round ticks whose labels
// keep apart, the titles of the axes, the caption, the data clipped to the
// plot areas. The text is sized to the picture, so that the same figure at
// another size looks the same, only larger.
Scene layOutFigure(const Figure& figure, double width, double height);

}  // namespace kyvadlo
