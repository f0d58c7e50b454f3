/*
 * Packs bytes into a zlib stream in one pass: two header bytes, one deflate block with the fixed
 * codes, and the Adler-32 of the input, highest byte first. At each position zlibCompress measures
 * the repeat one pixel back and one row back, then writes either the longer one as a length and a
 * distance or a single byte. writeMatch and writeSymbol choose the codes, and BitWriter packs them
 * into bytes. Empty input still gives a whole stream, with just the end symbol in its block.
 */
#include "display/Zlib.h"

#include <algorithm>
#include <array>

namespace kyvadlo {

namespace {

// These three are limits of the deflate format, not tuning values.
constexpr std::size_t shortestMatch = 3;
constexpr std::size_t longestMatch = 258;
constexpr std::size_t farthestDistance = 32768;
constexpr unsigned endOfBlock = 256;

// Deflate writes its bits from the lowest bit of each byte up; Huffman codes
// go in from their highest bit, everything else from its lowest.
class BitWriter {
public:
    // The value must fit in `count` bits, as higher ones would spill into what is written next.
    // Fewer than 8 bits wait between calls, so a 32-bit value always fits in the 64-bit buffer.
    void bits(std::uint32_t value, int count) {
        buffer_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_ += static_cast<char>(buffer_ & 0xFF);
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    // Turns the code round so that bits, which starts at the lowest bit, sends the highest first:
    // 0x30 in 8 bits goes in as 0x0C.
    void code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) {
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        }
        bits(reversed, length);
    }
    // Fills the last byte up with zero bits. The output is moved out, so a writer serves for one
    // stream.
    std::string finish() {
        if (filled_ > 0) {
            out_ += static_cast<char>(buffer_ & 0xFF);
        }
        buffer_ = 0;
        filled_ = 0;
        return std::move(out_);
    }

private:
    std::string out_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// The fixed literal/length code of a symbol 0..287.
void writeSymbol(BitWriter& w, unsigned symbol) {
    if (symbol <= 143) {
        w.code(0x30 + symbol, 8);
    } else if (symbol <= 255) {
        // Symbol 200 becomes 0x190 + 56 = 0x1C8, in nine bits.
        w.code(0x190 + (symbol - 144), 9);
    } else if (symbol <= 279) {
        // The end of the block, 256, comes out as seven zero bits; the shorter lengths share this
        // range.
        w.code(symbol - 256, 7);
    } else {
        w.code(0xC0 + (symbol - 280), 8);
    }
}

struct CodeRange {
    unsigned base;
    int extraBits;
};

// Entry i belongs to symbol 257 + i. Length 258 has an entry of its own, and codeFor, searching
// from the end, finds it before the range that starts at 227.
constexpr std::array<CodeRange, 29> lengthCodes{{
    {3, 0},  {4, 0},  {5, 0},  {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},  {11, 1},  {13, 1},
    {15, 1}, {17, 1}, {19, 2}, {23, 2},  {27, 2},  {31, 2},  {35, 3},  {43, 3},  {51, 3},  {59, 3},
    {67, 4}, {83, 4}, {99, 4}, {115, 4}, {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0},
}};

// The index of an entry is its distance code.
constexpr std::array<CodeRange, 30> distanceCodes{{
    {1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},
    {9, 2},     {13, 2},    {17, 3},    {25, 3},     {33, 4},     {49, 4},
    {65, 5},    {97, 5},    {129, 6},   {193, 6},    {257, 7},    {385, 7},
    {513, 8},   {769, 8},   {1025, 9},  {1537, 9},   {2049, 10},  {3073, 10},
    {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13},
}};

// The code whose range holds `value`: the last whose base is not above it.
template <std::size_t N>
std::size_t codeFor(const std::array<CodeRange, N>& codes, unsigned value) {
    // The value must not be below the first base, or the index would run below zero. Lengths from
    // 3 and distances from 1 keep to that.
    std::size_t i = N - 1;
    while (codes[i].base > value) {
        --i;
    }
    return i;
}

// Length 20 at distance 640 gives symbol 269 with extra value 1 in 2 bits, then distance code 18
// with extra value 127 in 8 bits.
void writeMatch(BitWriter& w, std::size_t length, std::size_t distance) {
    const auto len = static_cast<unsigned>(length);
    const std::size_t lc = codeFor(lengthCodes, len);
    writeSymbol(w, 257 + static_cast<unsigned>(lc));
    w.bits(len - lengthCodes[lc].base, lengthCodes[lc].extraBits);
    const auto dist = static_cast<unsigned>(distance);
    const std::size_t dc = codeFor(distanceCodes, dist);
    // Distance codes are Huffman codes too, so they go through code; their extra bits are a plain
    // number and do not.
    w.code(static_cast<std::uint32_t>(dc), 5);
    w.bits(dist - distanceCodes[dc].base, distanceCodes[dc].extraBits);
}

std::size_t matchLength(std::span<const std::uint8_t> data, std::size_t at, std::size_t distance) {
    // A distance beyond `at` would read before the start of the data, and a distance of 0 would
    // compare each byte with itself.
    if (distance == 0 || distance > at || distance > farthestDistance) {
        return 0;
    }
    const std::size_t limit = std::min(longestMatch, data.size() - at);
    std::size_t n = 0;
    // The match may run past its own start: ten equal pixels of 3 bytes give one match of 27 at
    // distance 3, since a decoder copies bytes that it has just written.
    while (n < limit && data[at + n] == data[at + n - distance]) {
        ++n;
    }
    return n;
}

}  // namespace

std::uint32_t adler32(std::span<const std::uint8_t> data) {
    constexpr std::uint32_t modulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        // Both sums are reduced at every byte, so they cannot overflow. The single byte 0x61 makes
        // both 98, and the result 0x00620062.
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return (b << 16) | a;
}

std::string zlibCompress(std::span<const std::uint8_t> data, std::size_t pixelBytes,
                         std::size_t rowBytes) {
    // 0x78 0x01: deflate with a 32 KiB window, no dictionary; the two bytes
    // read as a multiple of 31, as the header must.
    std::string out = "\x78\x01";
    BitWriter w;
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // with the fixed codes
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t length = matchLength(data, at, pixelBytes);
        std::size_t distance = pixelBytes;
        // A row match must be strictly longer; on a tie the pixel distance stays.
        if (const std::size_t byRow = matchLength(data, at, rowBytes); byRow > length) {
            length = byRow;
            distance = rowBytes;
        }
        if (length >= shortestMatch) {
            writeMatch(w, length, distance);
            at += length;
        } else {
            writeSymbol(w, data[at]);
            ++at;
        }
    }
    writeSymbol(w, endOfBlock);
    // finish completes the last byte, so the checksum starts on a byte boundary. It is taken over
    // the input, not the packed bytes.
    out += w.finish();
    const std::uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((check >> shift) & 0xFF);
    }
    return out;
}

}  // namespace kyvadlo
