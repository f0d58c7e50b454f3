/*
 * Chooses how large the screen can be drawn in a given area and resamples the framebuffer to such
 * a size, using integer arithmetic throughout.
 */
#include "display/ScaledImage.h"

#include <algorithm>

namespace kyvadlo {

namespace {

// The smallest step in which a shrunk picture keeps 4:3 and whole bands.
constexpr int shrinkStepWidth = 8;

}  // namespace

PixelSize fittedImageSize(PixelSize area) {
    if (area.empty()) {
        return {};
    }
    // The tighter side decides: 1500 x 1000 gives min(2, 2) = 2, so 1280 x 960.
    const int factor = std::min(area.width / Framebuffer::width, area.height / Framebuffer::height);
    if (factor >= 1) {
        return {Framebuffer::width * factor, Framebuffer::height * factor};
    }
    // For 500 x 310 the height allows 413 columns, rounded down to 408, and the height becomes 408
    // / 4 * 3 = 306.
    const int widest = std::min(area.width, area.height * 4 / 3);
    const int width = widest / shrinkStepWidth * shrinkStepWidth;
    if (width == 0) {
        return {};
    }
    return {width, width / 4 * 3};
}

IndexedImage scaledFrame(const Framebuffer& frame, PixelSize size) {
    IndexedImage image{size.width, size.height, {}};
    image.pixels.reserve(static_cast<std::size_t>(size.width) *
                         static_cast<std::size_t>(size.height));
    // The source columns are the same for every row, so they are worked out once. At width 320,
    // column 5 reads 5 * 640 / 320 = 10.
    std::vector<int> sourceColumn(static_cast<std::size_t>(size.width));
    for (int x = 0; x < size.width; ++x) {
        sourceColumn[static_cast<std::size_t>(x)] = x * Framebuffer::width / size.width;
    }
    for (int y = 0; y < size.height; ++y) {
        const int sourceRow = y * Framebuffer::height / size.height;
        for (int sx : sourceColumn) {
            image.pixels.push_back(frame.at(sx, sourceRow));
        }
    }
    return image;
}

}  // namespace kyvadlo
