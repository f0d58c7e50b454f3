/*
 * Sets pixels for lines, text, discs and rectangles, clipping before each write because the
 * framebuffer's row fill checks nothing itself. Level lines and the rows of a disc go through
 * fillRectangle, which sorts and clips the ends; sloping lines and glyphs test each pixel instead.
 * Nothing is kept between calls, so later drawing covers earlier pixels.
 */
#include "graphics/Drawing.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/Font8x8.h"

namespace kyvadlo {

void drawLine(Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (y1 == y2) {
        // A row: the part on the screen in one fill.
        fillRectangle(frame, x1, y1, x2, y2, colour);
        return;
    }
    if (x1 == x2) {
        // A column: the part on the screen, pixel by pixel down the rows.
        if (x1 < 0 || x1 >= Framebuffer::width) {
            return;
        }
        const int top = std::max(0, std::min(y1, y2));
        const int bottom = std::min(Framebuffer::height - 1, std::max(y1, y2));
        for (int y = top; y <= bottom; ++y) {
            frame.set(x1, y, colour);
        }
        return;
    }
    // err weighs the next step in x against one in y. From (0, 0) to (3, 1) it starts at 3 - 1 =
    // 2, and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
    int x = x1;
    int y = y1;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (Framebuffer::contains(x, y)) {
            frame.set(x, y, colour);
        }
        if (x == x2 && y == y2) {
            return;
        }
        // Taken once, so the x step's change to err cannot sway the y test; both may pass, giving
        // a diagonal step.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void drawText(Framebuffer& frame, int x, int y, std::string_view text, std::uint8_t colour) {
    int left = x;
    for (char c : text) {
        const Glyph& glyph = glyphOf(static_cast<unsigned char>(c));
        for (int row = 0; row < glyphSize; ++row) {
            for (int col = 0; col < glyphSize; ++col) {
                const bool set = (glyph[row] >> (glyphSize - 1 - col)) & 1;
                if (set && Framebuffer::contains(left + col, y + row)) {
                    frame.set(left + col, y + row, colour);
                }
            }
        }
        left += glyphSize;
    }
}

void fillDisc(Framebuffer& frame, int x, int y, int radius, std::uint8_t colour) {
    for (int dy = -radius; dy <= radius; ++dy) {
        int half = 0;
        // Finds the widest half row still inside the circle: radius 2 gives rows of 1, 3, 5, 3 and
        // 1 pixels.
        while ((half + 1) * (half + 1) + dy * dy <= radius * radius) {
            ++half;
        }
        fillRectangle(frame, x - half, y + dy, x + half, y + dy, colour);
    }
}

void fillRectangle(Framebuffer& frame, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    const int left = std::max(0, std::min(x0, x1));
    const int right = std::min(Framebuffer::width - 1, std::max(x0, x1));
    const int top = std::max(0, std::min(y0, y1));
    const int bottom = std::min(Framebuffer::height - 1, std::max(y0, y1));
    // Wholly beside the screen: fillRow must not get reversed ends. Rows wholly above or below
    // leave the loop empty.
    if (left > right) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        frame.fillRow(y, left, right, colour);
    }
}

}  // namespace kyvadlo
