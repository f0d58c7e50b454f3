/*
 * Turns recorded terminal output back into pixels, so that tests compare pictures instead of
 * escape sequences. A kitty picture is collected command by command, its payloads joined and
 * base64 decoded, and then read as a PNG or inflated as raw RGB; a sixel picture goes to libsixel
 * whole. Both end as an RgbImage, the form inPalette gives to the expected picture, and matches
 * compares the two. Bad picture data comes back as an empty optional, so a test can assert on it
 * before using the pixels. The functions share no state and can be called in any order.
 */
#include "tests/display/TerminalDecoding.h"

#include <png.h>
#include <sixel.h>
#include <zlib.h>

#include <cstdlib>
#include <sstream>

namespace kyvadlo::testing {

namespace {

// Splits "a=T,f=100,m=1" at the commas and each item at its first '='. An item without '=' gets an
// empty value, and a repeated key keeps its last one.
std::map<std::string, std::string> keysOf(std::string_view control) {
    std::map<std::string, std::string> keys;
    std::istringstream items{std::string(control)};
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t eq = item.find('=');
        keys[item.substr(0, eq)] = eq == std::string::npos ? "" : item.substr(eq + 1);
    }
    return keys;
}

// Expects exactly width * height * 3 bytes and does not check it; RgbImage::at relies on that
// count. decodePng sizes its buffer so, and inflated rejects other lengths.
RgbImage rgbImage(int width, int height, std::string_view rgb) {
    RgbImage image{width, height, {}};
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        image.pixels.push_back({static_cast<std::uint8_t>(rgb[i]),
                                static_cast<std::uint8_t>(rgb[i + 1]),
                                static_cast<std::uint8_t>(rgb[i + 2])});
    }
    return image;
}

}  // namespace

std::optional<RgbImage> decodePng(std::string_view bytes) {
    // libpng's simplified interface wants the struct zeroed and the version set before the first
    // call.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
        return std::nullopt;
    }
    // Has to be set between reading the header and asking for the size, since PNG_IMAGE_SIZE
    // depends on the format: three bytes a pixel here, whatever the file stores.
    png.format = PNG_FORMAT_RGB;
    std::string rgb(PNG_IMAGE_SIZE(png), '\0');
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return rgbImage(static_cast<int>(png.width), static_cast<int>(png.height), rgb);
}

RgbImage inPalette(const IndexedImage& image) {
    RgbImage rgb{image.width, image.height, {}};
    for (std::uint8_t p : image.pixels) {
        // The mask keeps the index within 0 to 15, so 17 would be looked up as 1.
        rgb.pixels.push_back(standardPalette[p & 0x0F]);
    }
    return rgb;
}

std::optional<RgbImage> decodeLastSixel(std::string_view bytes) {
    // Starts from the last introducer, so earlier pictures are passed over. If that one has no
    // terminator the result is empty, even when a whole picture came before it.
    const std::size_t start = bytes.rfind("\x1bP");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = bytes.find("\x1b\\", start);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // A copy, because the decoder takes a pointer to non-const bytes. It includes the introducer
    // and the two bytes of the terminator.
    std::string sixel(bytes.substr(start, end + 2 - start));
    sixel_allocator_t* allocator = nullptr;
    if (SIXEL_FAILED(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr))) {
        return std::nullopt;
    }
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0;
    int height = 0;
    int colours = 0;
    const SIXELSTATUS status = sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                                static_cast<int>(sixel.size()), &pixels, &width,
                                                &height, &palette, &colours, allocator);
    std::optional<RgbImage> image;
    if (SIXEL_SUCCEEDED(status)) {
        image = RgbImage{width, height, {}};
        for (int i = 0; i < width * height; ++i) {
            const int c = pixels[i];
            // The decoder gives one palette index per pixel and the palette as RGB triples, so
            // index 2 is found in bytes 6 to 8.
            image->pixels.push_back({palette[c * 3], palette[c * 3 + 1], palette[c * 3 + 2]});
        }
    }
    // The decoder took both buffers from this allocator, so they go back to it before its
    // reference is dropped.
    sixel_allocator_free(allocator, pixels);
    sixel_allocator_free(allocator, palette);
    sixel_allocator_unref(allocator);
    return image;
}

std::optional<KittyTransmission> lastKittyTransmission(std::string_view bytes) {
    std::optional<KittyTransmission> last;
    std::optional<KittyTransmission> current;
    std::string data;
    for (std::size_t at = bytes.find("\x1b_G"); at != std::string_view::npos;
         at = bytes.find("\x1b_G", at + 1)) {
        const std::size_t end = bytes.find("\x1b\\", at);
        if (end == std::string_view::npos) {
            // A command cut off at the end stops the scan, and a picture completed before it is
            // still returned.
            break;
        }
        const std::string_view body = bytes.substr(at + 3, end - at - 3);
        const std::size_t semicolon = body.find(';');
        const auto keys = keysOf(body.substr(0, semicolon));
        const std::string_view payload =
            semicolon == std::string_view::npos ? std::string_view() : body.substr(semicolon + 1);
        // a=T starts a new picture and drops one that had not reached its last chunk. Queries and
        // deletions outside a picture find current empty and are skipped below.
        if (keys.count("a") != 0 && keys.at("a") == "T") {
            current = KittyTransmission{keys, {}, {}, {}, std::nullopt};
            data.clear();
        }
        if (!current) {
            continue;
        }
        current->chunkKeys.push_back(keys);
        current->payloadSizes.push_back(payload.size());
        data += payload;
        // A command without m is complete in itself, the same as m=0.
        if (keys.count("m") == 0 || keys.at("m") == "0") {
            current->data = fromBase64(data);
            // s and v are looked up only for raw data, because operator[] would add them to the
            // keys of a PNG, where a test checks that s is absent.
            if (current->keys["f"] == "100") {
                current->image = decodePng(current->data);
            } else {
                const int width = std::atoi(current->keys["s"].c_str());
                const int height = std::atoi(current->keys["v"].c_str());
                const auto rgb =
                    inflated(current->data, static_cast<std::size_t>(width) * height * 3);
                if (rgb) {
                    current->image = rgbImage(width, height, *rgb);
                }
            }
            // Kept even when the picture did not decode, so a test can tell bad data from no
            // transmission at all.
            last = current;
            current.reset();
        }
    }
    return last;
}

// Collects six bits per character and emits a byte once eight are there. For "Zg==", Z is 25 and g
// is 32: the buffer holds 25 * 64 + 32 = 1632, and shifted right by the 4 spare bits that is 102,
// 'f'. A character outside the alphabet, a line break included, gives an empty result.
std::string fromBase64(std::string_view text) {
    const std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        const std::size_t v = alphabet.find(c);
        if (v == std::string_view::npos) {
            return {};
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

std::optional<std::string> inflated(std::string_view stream, std::size_t size) {
    std::string out(size + 1, '\0');  // one more, to see a stream that is too long
    // Goes in as the room available and comes back as the bytes written. One byte too many gives
    // size + 1 and fails the comparison; more than that makes uncompress itself fail.
    uLongf length = static_cast<uLongf>(out.size());
    const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                                  reinterpret_cast<const Bytef*>(stream.data()),
                                  static_cast<uLong>(stream.size()));
    if (status != Z_OK || length != size) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

::testing::AssertionResult matches(const RgbImage& shown, const RgbImage& expected, int tolerance) {
    // Compared first, because the loops below use the same coordinates for both pictures.
    if (shown.width != expected.width || shown.height != expected.height) {
        return ::testing::AssertionFailure()
               << "size " << shown.width << " x " << shown.height << ", expected " << expected.width
               << " x " << expected.height;
    }
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const Rgb s = shown.at(x, y);
            const Rgb e = expected.at(x, y);
            if (near(s.red, e.red) && near(s.green, e.green) && near(s.blue, e.blue)) {
                continue;
            }
            // Counts every differing pixel but describes only five, which keeps the message
            // readable when a whole picture is wrong.
            if (++wrong <= 5) {
                // int{} makes the channels print as numbers; a stream would write a std::uint8_t
                // as a character.
                first << "\n  (" << x << ", " << y << "): " << int{s.red} << "," << int{s.green}
                      << "," << int{s.blue} << " instead of " << int{e.red} << "," << int{e.green}
                      << "," << int{e.blue};
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels differ" << first.str();
}

}  // namespace kyvadlo::testing
