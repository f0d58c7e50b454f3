#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "display/ScaledImage.h"
#include "graphics/Framebuffer.h"
#include "graphics/Palette.h"

namespace kyvadlo {

// A picture that could not be made into a PNG file or written there; what()
// names the file and the reason.
class PngFileError : public std::runtime_error {
public:
    explicit PngFileError(const std::string& what, int errorNumber = 0)
        : std::runtime_error(what), errorNumber_(errorNumber) {}

    // The system's errno of a file that could not be written; 0 when the
    // picture itself was at fault.
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// The largest whole factor a picture is written at: 640 x 480 at 10 is
// 6400 x 4800, beyond any slide, and the image is built whole in memory.
inline constexpr int largestPngScale = 10;

// The picture as the bytes of a PNG file: 4 bits a pixel over `palette`,
// each pixel a square of scale x scale. The same picture always gives the
// same bytes. A scale outside 1..largestPngScale, or a pixel above 15, is a
// PngFileError.
std::string encodePng(const IndexedImage& image, int scale = 1,
                      const std::array<Rgb, 16>& palette = standardPalette);
std::string encodePng(const Framebuffer& frame, int scale = 1,
                      const std::array<Rgb, 16>& palette = standardPalette);

// The picture encoded whole, then written to `path` through the file
// replacement of storage/: a failure leaves the old file as it was and
// nothing beside it. Any failure, of the encoding or of the file, is a
// PngFileError naming the path.
void writePngFile(const std::string& path, const IndexedImage& image, int scale = 1,
                  const std::array<Rgb, 16>& palette = standardPalette);
void writePngFile(const std::string& path, const Framebuffer& frame, int scale = 1,
                  const std::array<Rgb, 16>& palette = standardPalette);

}  // namespace kyvadlo
