#pragma once

#include <array>
#include <cstdint>

namespace kyvadlo {

// Colour indices of the 16-colour screen that the graph uses.
namespace colour {
inline constexpr std::uint8_t black = 0;
inline constexpr std::uint8_t lightCyan = 11;
inline constexpr std::uint8_t yellow = 14;
inline constexpr std::uint8_t white = 15;
}  // namespace colour

// How a backend shows each of the 16 colour indices.
struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The standard 16 colours: eight at two-thirds intensity, then the same
// eight brightened, with brown in place of dark yellow.
inline constexpr std::array<Rgb, 16> standardPalette{{
    {0x00, 0x00, 0x00},  //  0 black
    {0x00, 0x00, 0xAA},  //  1 blue
    {0x00, 0xAA, 0x00},  //  2 green
    {0x00, 0xAA, 0xAA},  //  3 cyan
    {0xAA, 0x00, 0x00},  //  4 red
    {0xAA, 0x00, 0xAA},  //  5 magenta
    {0xAA, 0x55, 0x00},  //  6 brown
    {0xAA, 0xAA, 0xAA},  //  7 light grey
    {0x55, 0x55, 0x55},  //  8 dark grey
    {0x55, 0x55, 0xFF},  //  9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
}};

}  // namespace kyvadlo
