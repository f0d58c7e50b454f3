#include "display/KittyEncoder.h"

#include <array>
#include <span>
#include <vector>

#include "display/Zlib.h"
#include "graphics/Palette.h"

namespace kyvadlo {

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t rgbBytes = 3;

std::string compressedRgb(std::span<const std::uint8_t> rgb, std::size_t rowBytes) {
    return base64(zlibCompress(rgb, rgbBytes, rowBytes));
}

std::string command(std::string_view keys, std::string_view payload) {
    std::string out = "\x1b_G";
    out += keys;
    if (!payload.empty()) {
        out += ';';
        out += payload;
    }
    out += "\x1b\\";
    return out;
}

}  // namespace

std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v =
            (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
            static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) {
            out += alphabet[(v >> shift) & 0x3F];
        }
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        out += alphabet[(v >> 18) & 0x3F];
        out += alphabet[(v >> 12) & 0x3F];
        out += rest == 2 ? alphabet[(v >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::string kittyQuery() {
    const std::array<std::uint8_t, rgbBytes> blackPixel{};
    return command("i=" + std::to_string(kittyQueryId) + ",s=1,v=1,a=q,t=d,f=24,o=z",
                   compressedRgb(blackPixel, rgbBytes));
}

std::string encodeKittyImage(const IndexedImage& image, std::uint32_t id) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.pixels.size() * rgbBytes);
    for (std::uint8_t p : image.pixels) {
        const Rgb c = standardPalette[p & 0x0F];
        rgb.insert(rgb.end(), {c.red, c.green, c.blue});
    }
    const std::string data = compressedRgb(rgb, static_cast<std::size_t>(image.width) * rgbBytes);
    // q=2: no answer, which would arrive as typed bytes; C=1: the cursor
    // stays, so that a picture reaching the bottom scrolls nothing.
    const std::string first = "a=T,f=24,o=z,s=" + std::to_string(image.width) +
                              ",v=" + std::to_string(image.height) + ",i=" + std::to_string(id) +
                              ",q=2,C=1";
    std::string out;
    for (std::size_t at = 0; at == 0 || at < data.size(); at += kittyChunkBytes) {
        const std::string_view chunk = std::string_view(data).substr(at, kittyChunkBytes);
        const bool more = at + kittyChunkBytes < data.size();
        const std::string keys =
            (at == 0 ? first + "," : std::string("q=2,")) + (more ? "m=1" : "m=0");
        out += command(keys, chunk);
    }
    return out;
}

std::string kittyDeleteImage(std::uint32_t id) {
    return command("a=d,d=I,i=" + std::to_string(id) + ",q=2", {});
}

}  // namespace kyvadlo
