/*
 * Shows a framebuffer on the web page by turning its palette indices into RGBA bytes and handing
 * them to JavaScript. canvasCandidate offers the backend, present refills one buffer owned by the
 * object, and poll asks the page about clicks. Destroying the object hides the picture.
 */
#include "web/CanvasPicture.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Palette.h"

namespace kyvadlo {

namespace {

// clang-format off
EM_JS(void, pageShowPicture, (const std::uint8_t* rgba, int width, int height), {
    Module.page.showPicture(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});

EM_JS(int, pageTakePictureClick, (), {
    return Module.page.takePictureClick() ? 1 : 0;
});

EM_JS(void, pageHidePicture, (), {
    Module.page.hidePicture();
});
// clang-format on

class CanvasPicture : public PresentationBackend {
public:
    // Four bytes per pixel, allocated once; present writes through an unchecked iterator, so
    // pixels() must not yield more than width * height entries.
    CanvasPicture() : rgba_(Framebuffer::width * Framebuffer::height * 4) {}
    ~CanvasPicture() override { pageHidePicture(); }
    CanvasPicture(const CanvasPicture&) = delete;
    CanvasPicture& operator=(const CanvasPicture&) = delete;

    void present(const Framebuffer& frame) override {
        auto out = rgba_.begin();
        for (const std::uint8_t index : frame.pixels()) {
            // The mask keeps the index within 0 to 15: 0x1F reads entry 15.
            const Rgb c = standardPalette[index & 0x0F];
            *out++ = c.red;
            *out++ = c.green;
            *out++ = c.blue;
            *out++ = 0xFF;
        }
        // The page gets a copy (slice), so the next frame may overwrite rgba_.
        pageShowPicture(rgba_.data(), Framebuffer::width, Framebuffer::height);
    }

    bool poll() override { return pageTakePictureClick() != 0; }

private:
    std::vector<std::uint8_t> rgba_;
};

}  // namespace

BackendCandidate canvasCandidate() {
    return BackendCandidate{
        "canvas",
        [] { return true; },
        []() -> std::unique_ptr<PresentationBackend> { return std::make_unique<CanvasPicture>(); },
    };
}

}  // namespace kyvadlo
