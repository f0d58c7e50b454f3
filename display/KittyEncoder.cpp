/*
 * Builds the escape sequences of the kitty graphics protocol as strings, leaving the writing to
 * the caller. A picture passes through encodePalettePng and base64, is cut into chunks, and each
 * chunk is wrapped by command. The query takes the same path with a tiny picture, while deletion
 * needs only keys. No state is kept between calls, so the id alone ties a deletion to its picture.
 */
#include "display/KittyEncoder.h"

#include "display/PalettePng.h"
#include "graphics/Palette.h"

namespace kyvadlo {

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the casts to unsigned char, a byte above 0x7F could be sign-extended and spoil
        // the bits of its neighbours.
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
        // One byte left gives two characters and "==", two give three and "=": "M" (0x4D) splits
        // into 19 and 16, so "TQ==".
        out += rest == 2 ? alphabet[(v >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::string kittyQuery() {
    // No q=2 here, unlike in the other commands: the answer is what is wanted.
    const std::string png = encodePalettePng(IndexedImage{1, 1, {colour::black}});
    return command("i=" + std::to_string(kittyQueryId) + ",a=q,t=d,f=100", base64(png));
}

std::string encodeKittyImage(const IndexedImage& image, std::uint32_t id) {
    const std::string data = base64(encodePalettePng(image));
    // q=2: no answer, which would arrive as typed bytes; C=1: the cursor
    // stays, so that a picture reaching the bottom scrolls nothing. The PNG
    // holds the size.
    const std::string first = "a=T,f=100,i=" + std::to_string(id) + ",q=2,C=1";
    std::string out;
    // The test for at == 0 sends one command even for empty data. 10000 characters go as 4096,
    // 4096 and 1808, with m=1, m=1 and m=0; as 4096 is a multiple of 4, no base64 group is split.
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
