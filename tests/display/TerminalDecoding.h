#pragma once

// Reading back what the terminal backends send, as a terminal would: the
// sixel picture through libsixel's decoder, the kitty commands through
// base64 and libpng (or zlib, for raw RGB).

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/ScaledImage.h"
#include "graphics/Palette.h"

namespace kyvadlo::testing {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row

    Rgb at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The indexed picture in the colours of the standard palette.
RgbImage inPalette(const IndexedImage& image);

// The last sixel picture (DCS ... ST) in the bytes, decoded; none when there
// is none or it does not decode.
std::optional<RgbImage> decodeLastSixel(std::string_view bytes);

// The last picture sent whole with the kitty graphics protocol (a=T and the
// chunks that follow it up to m=0).
struct KittyTransmission {
    std::map<std::string, std::string> keys;                    // of the first command
    std::vector<std::map<std::string, std::string>> chunkKeys;  // of every command
    std::vector<std::size_t> payloadSizes;                      // base64 bytes of every command
    std::string data;               // the payloads together, base64 decoded
    std::optional<RgbImage> image;  // none when the data does not decode
};
std::optional<KittyTransmission> lastKittyTransmission(std::string_view bytes);

// A PNG file's picture as libpng reads it; none when it does not decode.
std::optional<RgbImage> decodePng(std::string_view bytes);

std::string fromBase64(std::string_view text);
// The zlib stream inflated; none when it is not valid or not `size` bytes.
std::optional<std::string> inflated(std::string_view stream, std::size_t size);

// Every pixel of `shown` within `tolerance` per channel of `expected`; the
// first few that are not, on failure.
::testing::AssertionResult matches(const RgbImage& shown, const RgbImage& expected, int tolerance);

}  // namespace kyvadlo::testing
