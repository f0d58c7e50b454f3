#include "graphics/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "graphics/Font8x8.h"
#include "graphics/Palette.h"

namespace kyvadlo {

namespace {

constexpr std::uint8_t highestColour = 15;

std::uint8_t toColour(std::uint16_t colour) {
    return static_cast<std::uint8_t>(colour & 0x0F);
}

}  // namespace

Graphics::Graphics(BackendCandidates candidates) : candidates_(std::move(candidates)) {}

Graphics::~Graphics() = default;

void Graphics::detect(std::int16_t& driver, std::int16_t& mode) {
    for (const BackendCandidate& c : candidates_) {
        if (c.available()) {
            driver = graphicsDriver::vga;
            mode = graphicsMode::vgaHigh;
            return;
        }
    }
    driver = graphicsDriver::notDetected;
    mode = 0;
}

void Graphics::initialise(std::int16_t driver, std::int16_t mode,
                          std::string_view /*driverDirectory*/) {
    if (driver != graphicsDriver::vga || mode != graphicsMode::vgaHigh) {
        return;
    }
    // Initialising again keeps the backend that is open.
    for (std::size_t i = 0; !backend_ && i < candidates_.size(); ++i) {
        if (candidates_[i].available()) {
            backend_ = candidates_[i].open();
        }
    }
    if (!backend_) {
        return;
    }
    frame_.clear(colour::black);
    colour_ = highestColour;
    // Shown at the next refresh, so that a picture drawn straight away
    // reaches the user once, finished, with no black one before it.
    drawnSinceShown_ = true;
}

void Graphics::requireInitialised() const {
    if (!backend_) {
        throw GraphicsNotInitialized{};
    }
}

void Graphics::setColour(std::uint16_t colour) {
    requireInitialised();
    colour_ = toColour(colour);
}

void Graphics::line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    requireInitialised();
    drawnSinceShown_ = true;
    if (y1 == y2) {
        // A row: the part on the screen in one fill.
        if (y1 < 0 || y1 >= Framebuffer::height) {
            return;
        }
        const int left = std::max(0, static_cast<int>(std::min(x1, x2)));
        const int right = std::min(Framebuffer::width - 1, static_cast<int>(std::max(x1, x2)));
        if (left <= right) {
            frame_.fillRow(y1, left, right, colour_);
        }
        return;
    }
    if (x1 == x2) {
        // A column: the part on the screen, pixel by pixel down the rows.
        if (x1 < 0 || x1 >= Framebuffer::width) {
            return;
        }
        const int top = std::max(0, static_cast<int>(std::min(y1, y2)));
        const int bottom = std::min(Framebuffer::height - 1, static_cast<int>(std::max(y1, y2)));
        for (int y = top; y <= bottom; ++y) {
            frame_.set(x1, y, colour_);
        }
        return;
    }
    // Bresenham over the whole line, so that the pixels on the screen are
    // those of the unclipped line.
    int x = x1;
    int y = y1;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (Framebuffer::contains(x, y)) {
            frame_.set(x, y, colour_);
        }
        if (x == x2 && y == y2) {
            return;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Graphics::putPixel(std::int16_t x, std::int16_t y, std::uint16_t colour) {
    requireInitialised();
    drawnSinceShown_ = true;
    if (Framebuffer::contains(x, y)) {
        frame_.set(x, y, toColour(colour));
    }
}

void Graphics::textAt(std::int16_t x, std::int16_t y, std::string_view text) {
    requireInitialised();
    drawnSinceShown_ = true;
    int left = x;
    for (char c : text) {
        const Glyph& glyph = glyphOf(static_cast<unsigned char>(c));
        for (int row = 0; row < glyphSize; ++row) {
            for (int col = 0; col < glyphSize; ++col) {
                const bool set = (glyph[row] >> (glyphSize - 1 - col)) & 1;
                if (set && Framebuffer::contains(left + col, y + row)) {
                    frame_.set(left + col, y + row, colour_);
                }
            }
        }
        left += glyphSize;
    }
}

void Graphics::refresh() {
    if (backend_ && drawnSinceShown_) {
        backend_->present(frame_);
        drawnSinceShown_ = false;
    }
}

bool Graphics::pollDismissed() {
    if (!backend_) {
        return false;
    }
    refresh();
    return backend_->poll();
}

void Graphics::close() {
    backend_.reset();
}

}  // namespace kyvadlo
