#pragma once

#include <array>
#include <cstdint>

namespace kyvadlo {

// One character of the 8 x 8 bitmap font: eight rows from the top, the most
// significant bit of a row being its leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

inline constexpr int glyphSize = 8;  // pixels, both ways; also the advance

// The glyph of a character: the printable ASCII set (32 to 126) has one;
// every other code draws nothing.
const Glyph& glyphOf(unsigned char c);

}  // namespace kyvadlo
