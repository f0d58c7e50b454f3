/*
 * Draws into a framebuffer in memory and hands it to the first backend that opens. A non-null
 * backend_ is the one sign that graphics is initialised: the drawing calls check it before
 * anything else and throw without it. Each of them then raises drawnSinceShown_, and refresh
 * presents the frame only while that flag is up, so many drawing calls cost one presentation.
 */
#include "graphics/Graphics.h"

#include <memory>
#include <utility>

#include "graphics/Drawing.h"
#include "graphics/Palette.h"

namespace kyvadlo {

namespace {

class FramebufferOnly final : public PresentationBackend {
public:
    void present(const Framebuffer& /*frame*/) override {}
    bool poll() override { return false; }
};

}  // namespace

BackendCandidate framebufferOnlyCandidate() {
    return {"framebuffer", [] { return true; }, [] { return std::make_unique<FramebufferOnly>(); }};
}

namespace {

constexpr std::uint8_t highestColour = 15;

std::uint8_t toColour(std::uint16_t colour) {
    // Keeps the framebuffer's four-bit rule: colour 17 becomes 1.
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
    // Returns before backend_ is touched, so a wrong pair does not close a backend that is already
    // open.
    if (driver != graphicsDriver::vga || mode != graphicsMode::vgaHigh) {
        return;
    }
    // Initialising again keeps the backend that is open.
    for (std::size_t i = 0; !backend_ && i < candidates_.size(); ++i) {
        if (candidates_[i].available()) {
            // A null result leaves backend_ empty, and the loop goes on to the next candidate.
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
    drawLine(frame_, x1, y1, x2, y2, colour_);
}

void Graphics::putPixel(std::int16_t x, std::int16_t y, std::uint16_t colour) {
    requireInitialised();
    drawnSinceShown_ = true;
    // set does not check its range: x = 640 in row 0 would land on the first pixel of row 1.
    if (Framebuffer::contains(x, y)) {
        frame_.set(x, y, toColour(colour));
    }
}

void Graphics::textAt(std::int16_t x, std::int16_t y, std::string_view text) {
    requireInitialised();
    drawnSinceShown_ = true;
    drawText(frame_, x, y, text, colour_);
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
    // frame_ is left alone, so frame() still gives the last picture.
    backend_.reset();
}

}  // namespace kyvadlo
