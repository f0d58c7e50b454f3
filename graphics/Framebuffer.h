#pragma once

#include <cstdint>
#include <vector>

namespace kyvadlo {

// The graphics screen as colour indices, one byte a pixel, row by row from
// the top-left corner. Only the low four bits of a pixel are ever set.
class Framebuffer {
public:
    static constexpr int width = 640;   // pixels
    static constexpr int height = 480;  // pixels

    Framebuffer() : pixels_(static_cast<std::size_t>(width * height), 0) {}

    static constexpr bool contains(int x, int y) {
        return x >= 0 && x < width && y >= 0 && y < height;
    }

    // The pixel at (x, y), which must lie on the screen.
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, std::uint8_t colour) { pixels_[index(x, y)] = colour; }

    // Pixels x0..x1 of row y, all on the screen, x0 <= x1.
    void fillRow(int y, int x0, int x1, std::uint8_t colour);

    void clear(std::uint8_t colour = 0);

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    friend bool operator==(const Framebuffer&, const Framebuffer&) = default;

private:
    static constexpr std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
    }

    std::vector<std::uint8_t> pixels_;
};

}  // namespace kyvadlo
