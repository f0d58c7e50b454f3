#include "display/SixelEncoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/Palette.h"

namespace kyvadlo {

namespace {

constexpr int bandHeight = 6;  // rows of pixels per sixel
constexpr char sixelBase = 0x3f;
constexpr int shortestRepeat = 4;  // "!n" and the sixel cost three bytes or more

// P1 9: square pixels; P2 1: pixels left at 0 keep what was there. The
// raster attributes say the same aspect again, and the size.
std::string header(const IndexedImage& image) {
    std::string out = "\x1bP9;1;0q\"1;1;";
    out += std::to_string(image.width);
    out += ';';
    out += std::to_string(image.height);
    return out;
}

std::string colourDefinitions(const std::array<bool, 16>& used) {
    std::string out;
    for (std::size_t c = 0; c < used.size(); ++c) {
        if (!used[c]) {
            continue;
        }
        const Rgb rgb = standardPalette[c];
        out += '#';
        out += std::to_string(c);
        out += ";2;";
        out += std::to_string(sixelPercent(rgb.red));
        out += ';';
        out += std::to_string(sixelPercent(rgb.green));
        out += ';';
        out += std::to_string(sixelPercent(rgb.blue));
    }
    return out;
}

void appendRun(std::string& out, char sixel, int count) {
    if (count >= shortestRepeat) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// One colour's sixels across a band, without the empty ones at its end.
void appendColourLine(std::string& out, const std::vector<std::uint8_t>& bits) {
    std::size_t end = bits.size();
    while (end > 0 && bits[end - 1] == 0) {
        --end;
    }
    std::size_t x = 0;
    while (x < end) {
        std::size_t run = 1;
        while (x + run < end && bits[x + run] == bits[x]) {
            ++run;
        }
        appendRun(out, static_cast<char>(sixelBase + bits[x]), static_cast<int>(run));
        x += run;
    }
}

}  // namespace

std::uint8_t sixelPercent(std::uint8_t channel) {
    return static_cast<std::uint8_t>((channel * 100 + 127) / 255);
}

std::string encodeSixel(const IndexedImage& image) {
    std::array<bool, 16> used{};
    for (std::uint8_t p : image.pixels) {
        used[p & 0x0F] = true;
    }
    std::string out = header(image) + colourDefinitions(used);
    const auto width = static_cast<std::size_t>(image.width);
    std::array<std::vector<std::uint8_t>, 16> bits;
    for (int top = 0; top < image.height; top += bandHeight) {
        std::array<std::size_t, 16> pixelsOf{};
        for (auto& b : bits) {
            b.assign(width, 0);
        }
        const int rows = std::min(bandHeight, image.height - top);
        for (int r = 0; r < rows; ++r) {
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint8_t c = image.at(static_cast<int>(x), top + r) & 0x0F;
                bits[c][x] = static_cast<std::uint8_t>(bits[c][x] | (1u << r));
                ++pixelsOf[c];
            }
        }
        if (top > 0) {
            out += '-';
        }
        // The band's commonest colour first, over the whole band: the
        // others, painted after it, replace it where they are. Its own
        // line is then one run, where it would be broken at every pixel of
        // another colour.
        const auto base = static_cast<std::size_t>(
            std::max_element(pixelsOf.begin(), pixelsOf.end()) - pixelsOf.begin());
        out += '#';
        out += std::to_string(base);
        appendRun(out, static_cast<char>(sixelBase + (1 << rows) - 1), static_cast<int>(width));
        for (std::size_t c = 0; c < bits.size(); ++c) {
            if (c == base || pixelsOf[c] == 0) {
                continue;
            }
            // "$" returns to the start of the band, so the next colour
            // paints over the same six rows.
            out += '$';
            out += '#';
            out += std::to_string(c);
            appendColourLine(out, bits[c]);
        }
    }
    out += "\x1b\\";
    return out;
}

}  // namespace kyvadlo
