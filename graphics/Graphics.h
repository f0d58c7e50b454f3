#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/Framebuffer.h"
#include "graphics/PresentationBackend.h"

namespace kyvadlo {

// A drawing operation ran while graphics was not initialised: no way of
// showing the picture exists. main writes the graphics error line below the
// graph answer and ends the run with status 1.
struct GraphicsNotInitialized {};

// Values that detection reports and initialisation accepts.
namespace graphicsDriver {
inline constexpr std::int16_t vga = 9;
inline constexpr std::int16_t notDetected = -2;  // no backend can show a picture here
}  // namespace graphicsDriver
namespace graphicsMode {
inline constexpr std::int16_t vgaHigh = 2;  // 640 x 480, 16 colours
}  // namespace graphicsMode

// The small graphics layer: a 640 x 480 screen in 16 colours drawn into a
// framebuffer, shown by the first presentation backend that can. Every
// coordinate arrives as a signed 16-bit value and everything outside the
// screen is clipped silently. A drawing operation while graphics is not
// initialised throws GraphicsNotInitialized.
class Graphics {
public:
    explicit Graphics(BackendCandidates candidates);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The VGA driver in its 640 x 480 mode when some backend is available,
    // else driver notDetected (and mode 0).
    void detect(std::int16_t& driver, std::int16_t& mode);

    // Opens the first backend that opens, clears the screen to black (shown
    // at the next refresh) and sets the current colour to 15. Any other driver or mode, or no
    // backend opening, leaves graphics not initialised; nothing is reported.
    // The driver directory names no files here and is ignored.
    void initialise(std::int16_t driver, std::int16_t mode, std::string_view driverDirectory);

    bool initialised() const { return backend_ != nullptr; }

    // The colour of lines and text; the low four bits count.
    void setColour(std::uint16_t colour);
    // A solid one-pixel line in the current colour, both end points drawn.
    void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
    // One pixel in the given colour; the current colour stays.
    void putPixel(std::int16_t x, std::int16_t y, std::uint16_t colour);
    // The text in the 8 x 8 font, the top-left of its first character at
    // (x, y); only the set pixels of the glyphs are drawn.
    void textAt(std::int16_t x, std::int16_t y, std::string_view text);

    // Shows whatever was drawn since the picture was last shown.
    void refresh();
    // refresh(), then the backend's events: true once the user ended the
    // picture in it. False while graphics is not initialised.
    bool pollDismissed();

    // Leaves graphics: the backend is closed. Drawing fails again afterwards.
    void close();

    const Framebuffer& frame() const { return frame_; }

private:
    void requireInitialised() const;

    BackendCandidates candidates_;
    std::unique_ptr<PresentationBackend> backend_;
    Framebuffer frame_;
    std::uint8_t colour_ = 15;
    bool drawnSinceShown_ = false;
};

}  // namespace kyvadlo
