#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kyvadlo::testing {

// The lines of a text without their line ends; a last line end closes the
// last line and adds no empty one.
inline std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace kyvadlo::testing
