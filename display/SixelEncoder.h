#pragma once

#include <cstdint>
#include <string>

#include "display/ScaledImage.h"

namespace kyvadlo {

// A colour of the standard palette in the sixel colour scale: each channel
// in percent, rounded to the nearest.
std::uint8_t sixelPercent(std::uint8_t channel);

// The picture as one sixel image (DCS ... ST) in the standard 16 colours:
// square pixels, every pixel painted (black too, so no background shows),
// bands of six rows, each band first wholly in its commonest colour and then
// the other colours over it, runs of one sixel repeated.
std::string encodeSixel(const IndexedImage& image);

}  // namespace kyvadlo
