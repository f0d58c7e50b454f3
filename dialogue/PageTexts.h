#pragma once

#include <span>
#include <string_view>

namespace kyvadlo {

inline constexpr int derivationPageCount = 4;

// The screen lines of derivation page `page` (1 to derivationPageCount) in
// the order they are written, the footer last. An empty line is an empty
// text; leading and trailing blanks belong to the lines.
std::span<const std::string_view> derivationPageLines(int page);

}  // namespace kyvadlo
