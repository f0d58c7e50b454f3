/*
 * Turns a picture of colour indices into PNG bytes with libpng and, on request, puts them in a
 * file. Both kinds of picture end in encodeChecked, a Framebuffer first being wrapped as an
 * IndexedImage by asImage. The picture is checked, enlarged and encoded in memory, and only then
 * handed to writeFileAtomically. Failures of libpng and those reported as FileError leave here as
 * PngFileError.
 */
#include "display/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "storage/FileErrors.h"
#include "storage/FileReplacement.h"

namespace kyvadlo {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& why) {
    throw PngFileError(what + ": " + why);
}

// Keeps the errno in the exception as well as its text, so that errorNumber() tells a file failure
// from a picture at fault, which leaves it 0.
[[noreturn]] void failWriting(const std::string& path, int errorNumber) {
    throw PngFileError("cannot write " + path + ": " + std::strerror(errorNumber), errorNumber);
}

std::string encodeChecked(const IndexedImage& image, int scale,
                          const std::array<Rgb, 16>& palette) {
    if (scale < 1 || scale > largestPngScale) {
        throw PngFileError("PNG scale " + std::to_string(scale) +
                           " is not a whole number from 1 to " + std::to_string(largestPngScale));
    }
    // IndexedImage::at does no bounds check, so the loops below rely on the pixel count matching
    // exactly.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw PngFileError("PNG picture has no pixels or not width x height of them");
    }
    const auto width = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(scale);
    const auto height = static_cast<std::size_t>(image.height) * static_cast<std::size_t>(scale);

    // One byte a pixel at full size; libpng packs two to a byte, since a
    // colour map of 16 entries is written at 4 bits a pixel.
    std::vector<std::uint8_t> pixels(width * height);
    // Integer division repeats each source pixel scale times both ways: at scale 3, output rows 6
    // to 8 all read source row 2.
    for (std::size_t y = 0; y < height; ++y) {
        const auto sourceY = static_cast<int>(y / static_cast<std::size_t>(scale));
        std::uint8_t* row = pixels.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t index =
                image.at(static_cast<int>(x / static_cast<std::size_t>(scale)), sourceY);
            // The colour map has entries 0 to 15 only, so a higher index would name no colour.
            if (index > 15) {
                throw PngFileError("PNG picture has a pixel outside the 16 colours");
            }
            row[x] = index;
        }
    }

    std::array<std::uint8_t, 16 * 3> colourMap{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        colourMap[3 * i] = palette[i].red;
        colourMap[3 * i + 1] = palette[i].green;
        colourMap[3 * i + 2] = palette[i].blue;
    }

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = 16;

    png_alloc_size_t size = 0;
    // With no buffer given, this call only reports the bytes needed in size. A row stride of 0
    // means rows lie width bytes apart, as they were filled above.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, colourMap.data()) ||
        size == 0) {
        fail("PNG encoding", png.message[0] != '\0' ? png.message : "failed");
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0,
                                   colourMap.data())) {
        fail("PNG encoding", png.message[0] != '\0' ? png.message : "failed");
    }
    // The second call set size to the bytes really written.
    bytes.resize(size);
    png_image_free(&png);
    return bytes;
}

IndexedImage asImage(const Framebuffer& frame) {
    return IndexedImage{Framebuffer::width, Framebuffer::height, frame.pixels()};
}

}  // namespace

std::string encodePng(const IndexedImage& image, int scale, const std::array<Rgb, 16>& palette) {
    return encodeChecked(image, scale, palette);
}

std::string encodePng(const Framebuffer& frame, int scale, const std::array<Rgb, 16>& palette) {
    return encodeChecked(asImage(frame), scale, palette);
}

void writePngFile(const std::string& path, const IndexedImage& image, int scale,
                  const std::array<Rgb, 16>& palette) {
    std::string bytes;
    try {
        bytes = encodeChecked(image, scale, palette);
    } catch (const PngFileError& e) {
        // encodeChecked knows no path, so it is added here; the error number stays 0.
        throw PngFileError("cannot write " + path + ": " + e.what());
    }
    try {
        writeFileAtomically(path, bytes);
    } catch (const FileError& e) {
        failWriting(path, e.errnum);
    }
}

void writePngFile(const std::string& path, const Framebuffer& frame, int scale,
                  const std::array<Rgb, 16>& palette) {
    writePngFile(path, asImage(frame), scale, palette);
}

}  // namespace kyvadlo
