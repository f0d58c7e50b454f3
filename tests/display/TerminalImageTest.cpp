// The pictures for the terminal: their size, their scaling, and the two
// encoders, read back by decoders that are not ours.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/TerminalPort.h"
#include "display/KittyEncoder.h"
#include "display/PalettePng.h"
#include "display/ScaledImage.h"
#include "display/SixelEncoder.h"
#include "display/TerminalImage.h"
#include "graphics/Palette.h"
#include "tests/display/TerminalDecoding.h"
#include "tests/support/GraphTesting.h"

namespace kyvadlo {
namespace {

using testing::inPalette;
using testing::matches;

// One step of the percent scale is 2.55 of a channel: rounding to it and
// back is off by at most 1.3, 2 with the decoder's own rounding.
constexpr int percentRounding = 2;

// The encoder tests and their size limits share this frame, so a change to the typical state or to
// the drawing can move those limits.
Framebuffer typicalGraph() {
    RunState state = testing::typicalState();
    return testing::drawnGraph(state);
}

// Every colour in stripes, with runs long and short, on a picture whose
// height is no whole number of six-row bands.
IndexedImage allColours(int width, int height) {
    IndexedImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row 0 changes colour at each pixel, while row 4 starts with colour 4 and keeps each
            // colour for five pixels.
            image.pixels.push_back(static_cast<std::uint8_t>((x / (1 + y % 5) + y) % 16));
        }
    }
    return image;
}

// --- Size and scaling ---------------------------------------------------------

struct FitCase {
    PixelSize area;
    PixelSize expected;
};

class FittedSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedSize, IsTheLargestWholeScaleOrTheLargestShrinkThatFits) {
    EXPECT_EQ(fittedImageSize(GetParam().area), GetParam().expected);
}

// At 3000 x 960 the height decides: two whole steps fit, however wide the area. A shrunk picture
// is made of units of 8 x 6, which keeps both 4:3 and the bands: 639 / 8 and 480 / 6 give 79 and
// 80, and the smaller makes 632 x 474. Below one unit the size is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittedSize,
    ::testing::Values(FitCase{{640, 480}, {640, 480}}, FitCase{{1279, 959}, {640, 480}},
                      FitCase{{1280, 960}, {1280, 960}}, FitCase{{1280, 959}, {640, 480}},
                      FitCase{{3000, 960}, {1280, 960}}, FitCase{{2560, 1920}, {2560, 1920}},
                      // Too small for 640 x 480: shrunk, 4:3, whole bands of six rows.
                      FitCase{{639, 480}, {632, 474}}, FitCase{{640, 479}, {632, 474}},
                      FitCase{{480, 312}, {416, 312}}, FitCase{{8, 6}, {8, 6}}, FitCase{{7, 6}, {}},
                      FitCase{{8, 5}, {}}, FitCase{{0, 0}, {}}));

TEST(ScaledFrame, RepeatsEveryPixelInASquareAtAWholeScale) {
    const Framebuffer frame = typicalGraph();
    const IndexedImage image = scaledFrame(frame, {1920, 1440});
    ASSERT_EQ(image.pixels.size(), 1920u * 1440u);
    for (int y = 0; y < 1440; ++y) {
        for (int x = 0; x < 1920; ++x) {
            // 1920 / 640 is 3, so columns 0 to 2 all show column 0 of the frame. ASSERT stops at
            // the first wrong pixel instead of reporting up to 2.7 million.
            ASSERT_EQ(image.at(x, y), frame.at(x / 3, y / 3)) << x << ", " << y;
        }
    }
}

TEST(ScaledFrame, ShrinksByTakingTheNearestPixelAndKeepsTheCorners) {
    Framebuffer frame;
    frame.set(0, 0, colour::white);
    frame.set(639, 479, colour::yellow);
    frame.set(320, 240, colour::lightCyan);
    const IndexedImage image = scaledFrame(frame, {320, 240});
    // Pixel (x, y) takes (x * 640 / 320, y * 480 / 240), so (160, 120) shows (320, 240). The
    // yellow corner at (639, 479) falls between the samples.
    EXPECT_EQ(image.at(0, 0), colour::white);
    EXPECT_EQ(image.at(160, 120), colour::lightCyan);
    EXPECT_EQ(image.at(319, 239), colour::black) << "(638, 478) is under the last pixel";
    const IndexedImage odd = scaledFrame(frame, {416, 312});
    // Multiplied before dividing, since 640 / 416 alone would round down to 1. Here 415 becomes
    // 638 and 311 becomes 478.
    EXPECT_EQ(odd.at(415, 311), frame.at(415 * 640 / 416, 311 * 480 / 312));
}

struct AreaCase {
    const char* what;
    TerminalGeometry terminal;
    // Used only where the port gives no pixels.
    std::optional<PixelSize> reported;
    // Caps the area after the last row has been taken off.
    std::optional<PixelSize> limit;
    PixelSize expected;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.what;
}

class PictureArea : public ::testing::TestWithParam<AreaCase> {};

// The area is the full width by one row less than the window, with the row height rounded down to
// whole pixels.
TEST_P(PictureArea, LeavesTheLastTextRowFree) {
    const AreaCase& c = GetParam();
    EXPECT_EQ(pictureArea(c.terminal, c.reported, c.limit), c.expected);
}

// With a border, 490 / 24 gives rows of 20 pixels, so 23 rows make 460 and the 10 left over are
// not counted. Under the sixel limit, 2000 x 1180 becomes 1000 x 1000. In the absurd cases the
// sides are held to largestPixelSide and 65535 rows to 2048 before anything is multiplied, which
// keeps the products in range.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureArea,
    ::testing::Values(
        AreaCase{"pixels from the port", {80, 25, 800, 500}, {}, {}, {800, 480}},
        AreaCase{"cells of 6 x 13", {120, 45, 720, 585}, {}, {}, {720, 572}},
        AreaCase{"a border below the last row", {80, 24, 804, 490}, {}, {}, {804, 460}},
        AreaCase{"pixels from the terminal's report",
                 {120, 45, 0, 0},
                 PixelSize{720, 585},
                 {},
                 {720, 572}},
        AreaCase{"the port's pixels before the report",
                 {80, 25, 800, 500},
                 PixelSize{1, 1},
                 {},
                 {800, 480}},
        AreaCase{"no pixels anywhere: cells of 8 x 16", {80, 25, 0, 0}, {}, {}, {640, 384}},
        AreaCase{"within the largest sixel picture",
                 {200, 60, 2000, 1200},
                 {},
                 PixelSize{1000, 1000},
                 {1000, 1000}},
        AreaCase{"one row only", {80, 1, 800, 20}, {}, {}, {800, 0}},
        AreaCase{"an absurd text area in the answer",
                 {80, 25, 0, 0},
                 PixelSize{2000000000, 2000000000},
                 {},
                 {largestPixelSide, 24 * (largestPixelSide / 25)}},
        AreaCase{"an absurd window from the port",
                 {65535, 65535, 65535, 65535},
                 {},
                 {},
                 {largestPixelSide, 2047 * (largestPixelSide / 2048)}},
        AreaCase{"an absurd window without pixels",
                 {65535, 65535, 0, 0},
                 {},
                 {},
                 {largestPixelSide, 2047 * (largestPixelSide / 2048)}},
        AreaCase{"an absurd largest sixel picture",
                 {80, 25, 0, 0},
                 PixelSize{65535, 65535},
                 PixelSize{65535, 65535},
                 {largestPixelSide, 24 * (largestPixelSide / 25)}}));

// --- Sixel ------------------------------------------------------------------------

TEST(SixelPercent, RoundsEachChannelOfThePaletteToTheNearestPercent) {
    EXPECT_EQ(sixelPercent(0x00), 0);
    // 85 of 255 is 33.3 percent and goes down; 170 of 255, below, is 66.7 and goes up.
    EXPECT_EQ(sixelPercent(0x55), 33);
    EXPECT_EQ(sixelPercent(0xAA), 67);
    EXPECT_EQ(sixelPercent(0xFF), 100);
}

TEST(SixelEncoder, TheGraphDecodesToTheFramebuffer) {
    const IndexedImage image = scaledFrame(typicalGraph(), {640, 480});
    const std::string sixel = encodeSixel(image);
    const auto shown = testing::decodeLastSixel(sixel);
    ASSERT_TRUE(shown) << "libsixel does not decode it";
    EXPECT_TRUE(matches(*shown, inPalette(image), percentRounding));
    // The picture has 80 bands of 640 columns, so even one colour spelt out in each band would
    // take 51,200 bytes.
    EXPECT_LT(sixel.size(), 40'000u) << "runs of one sixel are repeated, not spelt out";
}

TEST(SixelEncoder, EveryColourAndAPartBandDecode) {
    // 13 rows are two bands and one row, 64 x 6 is exactly one band. matches compares the size
    // too, so 13 rows must not come back as 18.
    for (const PixelSize size : {PixelSize{37, 13}, PixelSize{1, 1}, PixelSize{64, 6}}) {
        const IndexedImage image = allColours(size.width, size.height);
        const auto shown = testing::decodeLastSixel(encodeSixel(image));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(matches(*shown, inPalette(image), percentRounding))
            << size.width << " x " << size.height;
    }
}

TEST(SixelEncoder, TheOnlyEscapeIsTheOneThatEndsIt) {
    const std::string sixel = encodeSixel(allColours(50, 20));
    // The search begins behind the opening escape. Another one before the end would make a
    // terminal leave the picture early and print the rest as text.
    EXPECT_EQ(sixel.find('\x1b', 1), sixel.size() - 2);
    EXPECT_TRUE(sixel.starts_with("\x1bP"));
    EXPECT_TRUE(sixel.ends_with("\x1b\\"));
}

// --- Kitty ------------------------------------------------------------------------

TEST(KittyEncoder, TheGraphComesBackExactlyFromItsChunks) {
    const IndexedImage image = scaledFrame(typicalGraph(), {1280, 960});
    const auto sent = testing::lastKittyTransmission(encodeKittyImage(image, 77));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->keys.at("f"), "100") << "a PNG";
    EXPECT_EQ(sent->keys.count("s"), 0u) << "the PNG holds the size";
    EXPECT_EQ(sent->keys.at("i"), "77");
    EXPECT_EQ(sent->keys.at("q"), "2") << "no answers to arrive as keys";
    EXPECT_EQ(sent->keys.at("C"), "1") << "the cursor stays";
    ASSERT_TRUE(sent->image) << "the data is no PNG that libpng reads";
    // No tolerance, because a PNG palette holds the colours as full bytes, unlike the percentages
    // of sixel.
    EXPECT_TRUE(matches(*sent->image, inPalette(image), 0));
}

TEST(KittyEncoder, ChunksHoldAtMost4096Base64BytesAndOnlyTheFirstDescribesThePicture) {
    // The fixed seed gives the same noise in each run. Noise hardly compresses: 60,000 pixels of 4
    // bits are about 30,000 bytes, or 40,000 in base64, enough for several chunks.
    std::mt19937 random(7);
    IndexedImage noise{300, 200, {}};
    for (int i = 0; i < 300 * 200; ++i) {
        noise.pixels.push_back(static_cast<std::uint8_t>(random() % 16));
    }
    const auto sent = testing::lastKittyTransmission(encodeKittyImage(noise, 1));
    ASSERT_TRUE(sent);
    ASSERT_GT(sent->payloadSizes.size(), 2u);
    for (std::size_t i = 0; i < sent->payloadSizes.size(); ++i) {
        EXPECT_LE(sent->payloadSizes[i], kittyChunkBytes);
        const bool last = i + 1 == sent->payloadSizes.size();
        if (!last) {
            // A chunk cut inside a quad could not be decoded by itself. Only the last may end with
            // what is left over.
            EXPECT_EQ(sent->payloadSizes[i] % 4, 0u) << "whole base64 quads in chunk " << i;
        }
        EXPECT_EQ(sent->chunkKeys[i].at("m"), last ? "0" : "1");
        if (i > 0) {
            EXPECT_EQ(sent->chunkKeys[i].count("s"), 0u);
        }
    }
    ASSERT_TRUE(sent->image);
    EXPECT_TRUE(matches(*sent->image, inPalette(noise), 0));
}

TEST(KittyEncoder, TheQueryAsksForOnePixelInTheFormOfThePicture) {
    const std::string query = kittyQuery();
    EXPECT_TRUE(query.starts_with("\x1b_Gi=31,a=q,t=d,f=100;"));
    EXPECT_TRUE(query.ends_with("\x1b\\"));
    const std::size_t semicolon = query.find(';');
    // What is taken off is the part up to and including the semicolon and the two bytes of the
    // terminator.
    const std::string payload = query.substr(semicolon + 1, query.size() - semicolon - 3);
    const auto pixel = testing::decodePng(testing::fromBase64(payload));
    ASSERT_TRUE(pixel);
    // The query sends a real PNG, so that a terminal answers OK only if it can read the form used
    // for the picture.
    EXPECT_TRUE(matches(*pixel, inPalette(IndexedImage{1, 1, {colour::black}}), 0));
}

TEST(KittyEncoder, DeletesThePictureByItsId) {
    EXPECT_EQ(kittyDeleteImage(9), "\x1b_Ga=d,d=I,i=9,q=2\x1b\\");
}

TEST(Base64, PadsTheLastQuad) {
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64("f"), "Zg==");
    EXPECT_EQ(base64("fo"), "Zm8=");
    EXPECT_EQ(base64("foo"), "Zm9v");
    // The length is given because the zero byte would end a C string. The bits fall into 63, 48, 3
    // and 62, which covers both '/' and '+' as well as bytes above 0x7F.
    EXPECT_EQ(base64(std::string("\xff\x00\xfe", 3)), "/wD+");
}

// --- The palette PNG ---------------------------------------------------------------

struct PngForm {
    int bitDepth = 0;
    int colourType = 0;
    // -1 when no palette follows the header directly.
    int paletteEntries = 0;
};

// From the header and the palette, which the encoder writes first.
PngForm formOf(const std::string& png) {
    // Through unsigned char, as a plain char of 0x80 or more could turn negative and spoil the
    // length put together below.
    const auto byte = [&png](std::size_t i) { return static_cast<unsigned char>(png[i]); };
    // The signature takes 8 bytes and the header chunk 25, so the next chunk starts at 33 with a
    // four-byte length, high byte first. Its type follows at 37.
    const std::size_t paletteLength = (std::size_t{byte(33)} << 24) |
                                      (std::size_t{byte(34)} << 16) | (std::size_t{byte(35)} << 8) |
                                      byte(36);
    // Bit depth and colour type come after the signature (8), the chunk's length and type (8) and
    // the width and height (8), at 24 and 25. A palette entry is three bytes, so a length of 12
    // means four colours.
    return PngForm{byte(24), byte(25),
                   png.compare(37, 4, "PLTE") == 0 ? static_cast<int>(paletteLength / 3) : -1};
}

// Needs at least one colour, as the index is taken modulo their number.
IndexedImage inColours(int width, int height, const std::vector<std::uint8_t>& colours) {
    IndexedImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Gives slanting stripes two or three pixels wide: in row 0, x from 0 to 2 has the
            // first colour, 3 and 4 the second.
            image.pixels.push_back(
                colours[static_cast<std::size_t>((x * 3 + y * 5) / 7) % colours.size()]);
        }
    }
    return image;
}

// Two bits a pixel over the colours used while there are at most four, four
// bits beyond; widths that leave a part of the last byte of a row unused.
TEST(PalettePng, IsTheSmallestPaletteFormAndDecodesExactly) {
    struct Case {
        IndexedImage image;
        int bitDepth;
        int entries;
    };
    // 13 pixels of 2 bits are 26 bits and leave 6 of the fourth byte unused; 7 pixels of 4 bits
    // leave 4. Four and five colours stand on either side of the change in depth, and a single
    // colour still takes 2 bits.
    const std::vector<Case> cases = {
        {inColours(1, 1, {colour::black}), 2, 1},
        {inColours(13, 5, {colour::white, colour::yellow}), 2, 2},
        {inColours(641, 3, {0, 11, 14, 15}), 2, 4},
        {inColours(7, 9, {0, 1, 11, 14, 15}), 4, 5},
        {allColours(37, 13), 4, 16},
    };
    for (const Case& c : cases) {
        const std::string png = encodePalettePng(c.image);
        const PngForm form = formOf(png);
        EXPECT_EQ(form.bitDepth, c.bitDepth) << c.image.width << " x " << c.image.height;
        EXPECT_EQ(form.colourType, 3) << "palette";
        EXPECT_EQ(form.paletteEntries, c.entries);
        const auto back = testing::decodePng(png);
        ASSERT_TRUE(back) << c.image.width << " x " << c.image.height;
        EXPECT_TRUE(matches(*back, inPalette(c.image), 0));
    }
}

// The graph uses four colours: 2 bits a pixel, and deflate at its best makes
// little of the flat picture.
TEST(PalettePng, TheGraphIsSmall) {
    const std::string png = encodePalettePng(scaledFrame(typicalGraph(), {640, 480}));
    EXPECT_EQ(formOf(png).bitDepth, 2);
    // Unpacked, the pixels alone would be 640 * 480 / 4 = 76,800 bytes.
    EXPECT_LT(png.size(), 1'600u);
    const std::string kitty = encodeKittyImage(scaledFrame(typicalGraph(), {640, 480}), 1);
    // A PNG of at most 1,599 bytes makes 2,132 of base64, which leaves 67 for the command around
    // it.
    EXPECT_LT(kitty.size(), 2'200u) << "the whole picture on the wire, base64 and commands";
}

}  // namespace
}  // namespace kyvadlo
