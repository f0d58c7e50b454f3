#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/Framebuffer.h"

namespace kyvadlo {

// Drawing straight into a framebuffer, for the graphics layer and for the
// pictures drawn without it. Everything outside the screen is clipped
// silently; coordinates are pixels from the top-left corner.

// A solid one-pixel line, both end points drawn; the pixels on the screen
// are those of the unclipped line.
void drawLine(Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t colour);

// The text in the 8 x 8 font, the top-left of its first character at
// (x, y); only the set pixels of the glyphs are drawn.
void drawText(Framebuffer& frame, int x, int y, std::string_view text, std::uint8_t colour);

// Every pixel whose centre lies within `radius` of (x, y).
void fillDisc(Framebuffer& frame, int x, int y, int radius, std::uint8_t colour);

// The rectangle x0..x1, y0..y1, both ends included, filled.
void fillRectangle(Framebuffer& frame, int x0, int y0, int x1, int y1, std::uint8_t colour);

}  // namespace kyvadlo
