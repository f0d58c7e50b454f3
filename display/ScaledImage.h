#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Framebuffer.h"

namespace kyvadlo {

struct PixelSize {
    int width = 0;   // pixels
    int height = 0;  // pixels

    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(PixelSize, PixelSize) = default;
};

// A picture of colour indices, row by row from the top-left corner.
struct IndexedImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The largest size of the 640 x 480 screen within `area`: scaled up by the
// largest whole factor that fits, so that every pixel is a square of equal
// pixels; when not even 640 x 480 fit, the largest 4:3 size that does, its
// width a multiple of 8 and its height so a multiple of 6 (whole bands of
// six rows). Empty when not even 8 x 6 fit.
PixelSize fittedImageSize(PixelSize area);

// The framebuffer at `size`, nearest neighbour: each pixel takes the screen
// pixel under its top-left corner, (x * 640 / width, y * 480 / height).
IndexedImage scaledFrame(const Framebuffer& frame, PixelSize size);

}  // namespace kyvadlo
