#include "display/PalettePng.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "graphics/Palette.h"

namespace kyvadlo {

namespace {

constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
constexpr std::uint8_t colourTypePalette = 3;
constexpr std::uint8_t filterNone = 0;
constexpr std::size_t colourCount = standardPalette.size();

void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((v >> shift) & 0xFF);
    }
}

// Length, type, data and the CRC-32 of type and data.
void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out += type;
    out += data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + typeAt),
                           static_cast<uInt>(out.size() - typeAt));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::string compressed(const std::vector<std::uint8_t>& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    // Only a lack of memory fails here, which the caller could not mend either.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, data.data(),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::bad_alloc();
    }
    out.resize(size);
    return out;
}

// The palette entry of each colour index the picture uses; none for the rest.
struct UsedColours {
    std::array<std::optional<std::uint8_t>, colourCount> entry{};
    std::string palette;  // RGB of the entries in order
};

UsedColours usedColours(const IndexedImage& image) {
    std::array<bool, colourCount> used{};
    for (std::uint8_t p : image.pixels) {
        used[p & 0x0F] = true;
    }
    UsedColours colours;
    std::uint8_t next = 0;
    for (std::size_t i = 0; i < colourCount; ++i) {
        if (used[i]) {
            colours.entry[i] = next++;
            const Rgb c = standardPalette[i];
            colours.palette +=
                {static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue)};
        }
    }
    return colours;
}

// Each row a filter byte and then the pixels packed from the high bits down.
std::vector<std::uint8_t> packedRows(const IndexedImage& image, const UsedColours& colours,
                                     int bits) {
    const int perByte = 8 / bits;
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) + perByte - 1) / perByte;
    std::vector<std::uint8_t> rows;
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(filterNone);
        for (int x = 0; x < image.width; x += perByte) {
            unsigned byte = 0;
            for (int k = 0; k < perByte; ++k) {
                byte <<= bits;
                if (x + k < image.width) {
                    byte |= *colours.entry[image.at(x + k, y) & 0x0F];
                }
            }
            rows.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    return rows;
}

}  // namespace

std::string encodePalettePng(const IndexedImage& image) {
    const UsedColours colours = usedColours(image);
    const std::uint8_t bits = colours.palette.size() <= 4 * 3 ? 2 : 4;
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    // Bit depth, colour type, then deflate, adaptive filtering, no interlace.
    header += {static_cast<char>(bits), static_cast<char>(colourTypePalette), 0, 0, 0};
    std::string png(signature);
    putChunk(png, "IHDR", header);
    putChunk(png, "PLTE", colours.palette);
    putChunk(png, "IDAT", compressed(packedRows(image, colours, bits)));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace kyvadlo
