/*
 * Overwrites runs of pixels without clipping: fillRow needs x0 <= x1 and both ends on the screen,
 * which callers ensure.
 */
#include "graphics/Framebuffer.h"

#include <algorithm>

namespace kyvadlo {

void Framebuffer::fillRow(int y, int x0, int x1, std::uint8_t colour) {
    const auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(index(x0, y));
    std::fill(first, first + (x1 - x0 + 1), colour);
}

void Framebuffer::clear(std::uint8_t colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

}  // namespace kyvadlo
