#pragma once

#include <array>
#include <optional>
#include <string>

#include "display/ScaledImage.h"
#include "graphics/Palette.h"

namespace kyvadlo::testing {

// A PNG file's bytes read by libpng as RGB, each pixel mapped back to its
// index in `palette`; none when it does not decode or holds a colour outside
// the palette.
std::optional<IndexedImage> decodePngToIndices(
    const std::string& bytes, const std::array<Rgb, 16>& palette = standardPalette);

// The file's bytes; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

}  // namespace kyvadlo::testing
