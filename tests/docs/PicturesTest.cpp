// The pictures under docs/ are what the program shows now: made afresh, they
// equal the committed files byte for byte, and an independent PNG decoder
// reads back exactly the pixels that were encoded.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "display/PngFile.h"
#include "docs/tools/Pictures.h"
#include "tests/support/ProgramTexts.h"

namespace kyvadlo {
namespace {

const std::filesystem::path docsDir = KYVADLO_DOCS_DIR;
const std::filesystem::path freshDir = KYVADLO_FRESH_DIR;

std::optional<std::string> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Pictures, CommittedPicturesAreCurrent) {
    for (const Picture& p : documentationPictures()) {
        SCOPED_TRACE(p.fileName);
        // A copy beside the build, to look at when the comparison fails.
        writeBytes(freshDir / p.fileName, p.bytes);
        const std::optional<std::string> committed = readBytes(docsDir / p.fileName);
        ASSERT_TRUE(committed.has_value()) << "docs/" << p.fileName << " is missing";
        EXPECT_TRUE(*committed == p.bytes)
            << "docs/" << p.fileName << " differs from what the program shows now ("
            << (freshDir / p.fileName).string()
            << "); bring it up to date with: cmake --build BUILD --target pictures";
    }
}

// The screenshot shows the whole result of choice 1 with nothing scrolled
// away: the parameters were loaded, the graph declined.
TEST(Pictures, ScreenshotShowsTheTypicalResults) {
    const Screen screen = typicalChoiceOneScreen();
    EXPECT_EQ(screen.row(1), programText(DialogueText::parametersQuestion) + "n");
    EXPECT_EQ(screen.row(6), programText(DialogueText::bulletSpeedPrompt) + "300");
    EXPECT_EQ(screen.row(10), programText(DialogueText::angleResult) + "56.61083");
    EXPECT_EQ(screen.row(22), programText(DialogueText::angleResult) + "56.51410");
    EXPECT_EQ(screen.row(24), programText(DialogueText::graphQuestion) + "2");
}

// The picture as libpng reads it: palette indices, row by row.
std::optional<IndexedImage> decode(const std::string& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        return std::nullopt;
    }
    if ((image.format & PNG_FORMAT_FLAG_COLORMAP) == 0 || image.colormap_entries != 16) {
        png_image_free(&image);
        return std::nullopt;
    }
    IndexedImage out{static_cast<int>(image.width), static_cast<int>(image.height),
                     std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    std::vector<std::uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, colours.data()) == 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 16; ++i) {
        const Rgb c = standardPalette[i];
        if (colours[3 * i] != c.red || colours[3 * i + 1] != c.green ||
            colours[3 * i + 2] != c.blue) {
            return std::nullopt;
        }
    }
    return out;
}

void expectDecodesTo(const IndexedImage& image) {
    const std::optional<IndexedImage> back = decode(encodePng(image));
    ASSERT_TRUE(back.has_value()) << "libpng refuses the picture";
    EXPECT_EQ(back->width, image.width);
    EXPECT_EQ(back->height, image.height);
    EXPECT_TRUE(back->pixels == image.pixels);
}

TEST(Pictures, PngDecodesToTheEncodedPixels) {
    expectDecodesTo(renderScreen(typicalChoiceOneScreen()));
    expectDecodesTo(renderFrame(typicalBalanceGraph()));

    // Odd widths, long runs and rows that repeat the row above, every colour.
    IndexedImage mixed{333, 7, std::vector<std::uint8_t>(333 * 7)};
    for (int y = 0; y < mixed.height; ++y) {
        for (int x = 0; x < mixed.width; ++x) {
            const int run = y < 3 ? 0 : (x * 7 + y * 3) % 16;
            mixed.pixels[static_cast<std::size_t>(y * mixed.width + x)] =
                static_cast<std::uint8_t>(x < 300 ? run : (x + y) % 16);
        }
    }
    expectDecodesTo(mixed);
}

}  // namespace
}  // namespace kyvadlo
