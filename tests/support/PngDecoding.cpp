/*
 * Turns PNG bytes into palette indices: libpng's simplified interface checks the header, expands
 * the picture to RGB triples, and each triple is then looked up in the palette. One failed read or
 * unmatched colour gives up the whole image.
 */
#include "tests/support/PngDecoding.h"

#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace kyvadlo::testing {

std::optional<IndexedImage> decodePngToIndices(const std::string& bytes,
                                               const std::array<Rgb, 16>& palette) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    // The format must be set before the size is computed, as PNG_IMAGE_SIZE depends on it: three
    // bytes a pixel here.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        return std::nullopt;
    }
    IndexedImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.reserve(rgb.size() / 3);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const Rgb colour{rgb[i], rgb[i + 1], rgb[i + 2]};
        std::optional<std::uint8_t> index;
        // The search stops at the first match, so a colour listed twice yields its lower index.
        for (std::size_t c = 0; c < palette.size() && !index; ++c) {
            if (palette[c] == colour) {
                index = static_cast<std::uint8_t>(c);
            }
        }
        if (!index) {
            return std::nullopt;
        }
        image.pixels.push_back(*index);
    }
    return image;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kyvadlo::testing
