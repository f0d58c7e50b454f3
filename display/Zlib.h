#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kyvadlo {

// The bytes as a zlib stream: one deflate block with the fixed codes. Only
// repeats at two distances are looked for, one pixel back and one row back
// (`pixelBytes` and `rowBytes`), which is all a picture of a few flat colours
// needs to shrink to a small part of its size.
std::string zlibCompress(std::span<const std::uint8_t> data, std::size_t pixelBytes,
                         std::size_t rowBytes);

// The Adler-32 checksum that ends a zlib stream.
std::uint32_t adler32(std::span<const std::uint8_t> data);

}  // namespace kyvadlo
