// PNG files of the framebuffer, read back by libpng's reader into colours
// and mapped back to the 16 indices.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "display/PngFile.h"
#include "graphics/Framebuffer.h"
#include "graphics/Palette.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ScratchFolder.h"

namespace kyvadlo {
namespace {

// Every colour, in runs of every length, so that a pixel off by one or a
// nibble swapped shows.
Framebuffer allColours() {
    Framebuffer frame;
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            frame.set(x, y, static_cast<std::uint8_t>((x / (1 + y % 7) + y / 3) % 16));
        }
    }
    return frame;
}

class PngFile : public testing::ScratchFolderTest {};

TEST_F(PngFile, DecodesBackToTheFramebufferPixelForPixel) {
    const Framebuffer frame = allColours();
    const std::string path = folder_ / "frame.png";
    writePngFile(path, frame);

    const std::string bytes = testing::readWholeFile(path);
    const std::optional<IndexedImage> back = testing::decodePngToIndices(bytes, standardPalette);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, Framebuffer::width);
    EXPECT_EQ(back->height, Framebuffer::height);
    EXPECT_TRUE(back->pixels == frame.pixels());
    // A palette picture at 4 bits a pixel: IHDR's bit depth and colour type.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 4);
    EXPECT_EQ(bytes[25], 3);
}

TEST_F(PngFile, AtAWholeScaleEachPixelIsASquareOfEqualPixels) {
    const Framebuffer frame = allColours();
    for (const int scale : {2, 3}) {
        const std::optional<IndexedImage> back =
            testing::decodePngToIndices(encodePng(frame, scale), standardPalette);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width, Framebuffer::width * scale);
        ASSERT_EQ(back->height, Framebuffer::height * scale);
        int wrong = 0;
        for (int y = 0; y < back->height; ++y) {
            for (int x = 0; x < back->width; ++x) {
                wrong += back->at(x, y) != frame.at(x / scale, y / scale);
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST_F(PngFile, UsesThePaletteGivenAndTheSamePictureGivesTheSameBytes) {
    std::array<Rgb, 16> grey{};
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(i * 17);
        grey[i] = {v, v, v};
    }
    const IndexedImage odd{3, 2, {0, 5, 15, 15, 7, 1}};
    const std::optional<IndexedImage> back =
        testing::decodePngToIndices(encodePng(odd, 1, grey), grey);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, odd.pixels);
    EXPECT_EQ(encodePng(allColours(), 2), encodePng(allColours(), 2));
}

TEST_F(PngFile, ReplacesAFileThatIsThere) {
    const std::string path = folder_ / "old.png";
    std::ofstream(path) << std::string(1'000'000, 'x');
    Framebuffer frame;
    frame.clear(colour::white);
    writePngFile(path, frame);
    const std::optional<IndexedImage> back =
        testing::decodePngToIndices(testing::readWholeFile(path), standardPalette);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->pixels == frame.pixels());
}

// A failure names the file and says why, and writes nothing where the
// picture itself is at fault.
TEST_F(PngFile, FailuresNameTheFileAndTheReason) {
    const Framebuffer frame;
    struct Case {
        std::string path;
        int scale;
        std::string expected;
        int errorNumber;  // errno; 0 for a fault of the picture
    };
    const std::string missing = (folder_ / "no" / "such" / "folder.png").string();
    const std::string bad = (folder_ / "bad.png").string();
    const std::vector<Case> cases{
        {missing, 1, "cannot write " + missing + ": No such file or directory", ENOENT},
        {folder_.string(), 1, "cannot write " + folder_.string() + ": Is a directory", EISDIR},
        {bad, 0, "cannot write " + bad + ": PNG scale 0 is not a whole number from 1 to 10", 0},
        {bad, largestPngScale + 1, "cannot write " + bad + ": PNG scale 11 is not", 0},
    };
    for (const Case& c : cases) {
        try {
            writePngFile(c.path, frame, c.scale);
            ADD_FAILURE() << c.path << " written";
        } catch (const PngFileError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected);
            EXPECT_EQ(e.errorNumber(), c.errorNumber) << c.path;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(bad));

    // A full disk is reported, not taken for success.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_THROW(writePngFile("/dev/full", frame), PngFileError);
    }

    // A pixel outside the 16 colours is the caller's fault, never a wrong colour.
    const IndexedImage outside{2, 1, {3, 16}};
    EXPECT_THROW(encodePng(outside), PngFileError);
    const IndexedImage short_{2, 2, {3}};
    EXPECT_THROW(encodePng(short_), PngFileError);
}

}  // namespace
}  // namespace kyvadlo
