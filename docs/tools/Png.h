#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Palette.h"

namespace kyvadlo {

// A picture in the 16 standard colours: one palette index (0 to 15) a pixel,
// row by row from the top-left corner.
struct IndexedImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<std::uint8_t> pixels;

    IndexedImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}

    void set(int x, int y, std::uint8_t colour) {
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)] = colour;
    }
};

// The image as a PNG file: 4 bits a pixel over the given palette. The same
// image always gives the same bytes, so a picture can be compared with the
// committed one byte for byte.
std::string encodePng(const IndexedImage& image, const std::array<Rgb, 16>& palette);

}  // namespace kyvadlo
