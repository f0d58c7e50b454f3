#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/ScaledImage.h"

namespace kyvadlo {

// Base64 with the standard alphabet and '=' padding.
std::string base64(std::string_view bytes);

// The id under which the query is asked and the picture is kept.
inline constexpr std::uint32_t kittyQueryId = 31;
inline constexpr std::uint32_t kittyImageId = 6404;

// Most base64 bytes in one command of the kitty graphics protocol.
inline constexpr std::size_t kittyChunkBytes = 4096;

// Asks whether the terminal takes a picture as this program sends it: a
// PNG, sent in the command itself. A terminal that can answers "OK" for the
// id kittyQueryId; it stores and shows nothing.
std::string kittyQuery();

// The picture as kitty graphics commands: transmitted and shown at the
// cursor in one go, as a palette PNG (encodePalettePng) in base64 chunks.
// The cursor does not move, and the terminal sends no answers.
std::string encodeKittyImage(const IndexedImage& image, std::uint32_t id);

// Removes every placement of the picture and frees its data.
std::string kittyDeleteImage(std::uint32_t id);

}  // namespace kyvadlo
