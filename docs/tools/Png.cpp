/*
 * Turns a picture of palette indices into the bytes of a PNG file, with its own compressor and
 * checksums. The last function packs the pixels into rows, two to a byte, and hands them to the
 * deflate step. That step picks literals or matches, which go bit by bit through a shared writer.
 * The compressed bytes are then wrapped as a zlib stream and placed between the header, palette
 * and end chunks. Bits and chunks are only ever appended, so the order of the calls is the order
 * in the file.
 */
#include "docs/tools/Png.h"

#include <algorithm>
#include <string_view>

namespace kyvadlo {

namespace {

// The table holds the result of eight shift steps for each byte value and is built once, on the
// first call. The register starts as all ones and is inverted at the end, as PNG requires; for the
// type IEND with no data this gives 0xAE426082.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char ch : bytes) {
        c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFFU] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFU;
}

// Reducing at every byte keeps both sums below 65521, so nothing overflows and b fits the upper 16
// bits. No bytes give 1; a single zero byte gives a = 1, b = 1, so 0x00010001.
std::uint32_t adler32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % 65521U;
        b = (b + a) % 65521U;
    }
    return (b << 16) | a;
}

void appendBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((v >> shift) & 0xFFU);
    }
}

// The length counts the data alone, while the CRC covers type and data together, which is why both
// are joined first. Empty data still makes a chunk of 12 bytes.
void appendChunk(std::string& png, std::string_view type, std::string_view data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body += data;
    png += body;
    appendBigEndian(png, crc32(body));
}

// Bits in the order deflate packs them: from the lowest bit of each byte up.
class BitWriter {
public:
    // A count of 0 writes nothing, which codes without extra bits rely on.
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            bit((value >> i) & 1U);
        }
    }
    // Huffman codes go out from their most significant bit.
    void code(std::uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) {
            bit((value >> i) & 1U);
        }
    }
    // Zero bits fill up the last byte. Call it once, after everything is written: the partial byte
    // stays in current_, so a second call would append it again.
    std::vector<std::uint8_t> finish() {
        if (used_ > 0) {
            out_.push_back(current_);
        }
        return out_;
    }

private:
    // The bit is only OR-ed in, so b must be 0 or 1 and current_ must be cleared after each full
    // byte.
    void bit(std::uint32_t b) {
        current_ = static_cast<std::uint8_t>(current_ | (b << used_));
        if (++used_ == 8) {
            out_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }

    std::vector<std::uint8_t> out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// A symbol of the literal/length alphabet in the fixed Huffman code.
void writeSymbol(BitWriter& w, int symbol) {
    const auto s = static_cast<std::uint32_t>(symbol);
    if (symbol < 144) {
        w.code(0x30 + s, 8);
    } else if (symbol < 256) {
        w.code(0x190 + s - 144, 9);
    } else if (symbol < 280) {
        w.code(s - 256, 7);
    } else {
        w.code(0xC0 + s - 280, 8);
    }
}

// Entry i is the shortest length of symbol 257 + i; lengthExtra at the same index says how many
// bits choose within its range. The two tables must stay in step.
constexpr std::array<int, 29> lengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> lengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

// The code whose range holds v: the last base not above it.
template <std::size_t N>
int codeFor(const std::array<int, N>& base, int v) {
    const auto it = std::upper_bound(base.begin(), base.end(), v);
    return static_cast<int>(it - base.begin()) - 1;
}

// Length 20 at distance 321 goes out as symbol 269 with 1 in two extra bits, then distance code 16
// with 64 in seven extra bits.
void writeMatch(BitWriter& w, int length, int distance) {
    const int lc = codeFor(lengthBase, length);
    writeSymbol(w, 257 + lc);
    w.bits(static_cast<std::uint32_t>(length - lengthBase[lc]), lengthExtra[lc]);
    const int dc = codeFor(distanceBase, distance);
    w.code(static_cast<std::uint32_t>(dc), 5);
    // Codes 0 to 3 name one distance each; from there every second code adds one more bit.
    const int extra = dc < 4 ? 0 : dc / 2 - 1;
    w.bits(static_cast<std::uint32_t>(distance - distanceBase[dc]), extra);
}

constexpr int minMatch = 3;
constexpr int maxMatch = 258;

// Source and target may overlap: at distance 1, ten equal bytes become one literal and a match of
// nine. A distance reaching before the start of the data matches nothing.
int matchLength(const std::vector<std::uint8_t>& data, std::size_t at, std::size_t distance) {
    if (at < distance) {
        return 0;
    }
    int n = 0;
    while (n < maxMatch && at + static_cast<std::size_t>(n) < data.size() &&
           data[at + static_cast<std::size_t>(n)] ==
               data[at + static_cast<std::size_t>(n) - distance]) {
        ++n;
    }
    return n;
}

// One deflate block in the fixed code. The pictures are runs of one colour
// and rows that repeat the row above, so only two distances are tried: the
// previous byte and the previous row. Greedy, and so deterministic.
std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& data, std::size_t rowBytes) {
    BitWriter w;
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed Huffman code
    std::size_t at = 0;
    while (at < data.size()) {
        const int run = matchLength(data, at, 1);
        const int up = matchLength(data, at, rowBytes);
        if (std::max(run, up) >= minMatch) {
            // On a tie the run wins, since distance 1 needs no extra bits.
            const bool useUp = up > run;
            const int length = useUp ? up : run;
            // Deflate reaches back at most 32768 bytes, so a row must not be longer than that;
            // this holds for widths up to 65534 pixels.
            writeMatch(w, length, useUp ? static_cast<int>(rowBytes) : 1);
            at += static_cast<std::size_t>(length);
        } else {
            writeSymbol(w, data[at]);
            ++at;
        }
    }
    writeSymbol(w, 256);  // end of block
    return w.finish();
}

}  // namespace

// The image must hold width times height pixels, since the rows are read through a plain pointer.
std::string encodePng(const IndexedImage& image, const std::array<Rgb, 16>& palette) {
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t rowBytes = 1 + (width + 1) / 2;  // filter byte, two pixels a byte
    std::vector<std::uint8_t> raw;
    raw.reserve(rowBytes * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; x += 2) {
            const auto high = static_cast<std::uint8_t>((row[x] & 0x0FU) << 4);
            // With an odd width the last byte has no right pixel and its low half is 0: five
            // pixels take three bytes, plus the filter byte.
            const auto low = static_cast<std::uint8_t>(x + 1 < width ? row[x + 1] & 0x0FU : 0);
            raw.push_back(static_cast<std::uint8_t>(high | low));
        }
    }

    std::string zlib("\x78\x01", 2);  // deflate, 32 KiB window, no dictionary
    for (const std::uint8_t byte : deflate(raw, rowBytes)) {
        zlib += static_cast<char>(byte);
    }
    // The checksum is over the rows before compression, not over the deflate output.
    appendBigEndian(zlib, adler32(raw));

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(image.width));
    appendBigEndian(header, static_cast<std::uint32_t>(image.height));
    // The explicit count keeps the zero bytes, at the first of which a plain literal would end.
    header += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, palette, no interlace

    std::string colours;
    for (const Rgb c : palette) {
        colours += static_cast<char>(c.red);
        colours += static_cast<char>(c.green);
        colours += static_cast<char>(c.blue);
    }

    std::string png("\x89PNG\r\n\x1a\n", 8);
    // PNG wants the header first, the palette before the pixel data and the end chunk last.
    appendChunk(png, "IHDR", header);
    appendChunk(png, "PLTE", colours);
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace kyvadlo
